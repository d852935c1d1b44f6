#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

// The top bar "AdvPanel3": a sky-blue to grey gradient with an HTML banner caption behind the
// buttons "&Opret / ret aftale", "Slet" and "O&pdater", and the zoom buttons, which stay at
// its right end.
class BannerPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit BannerPanel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QPushButton *createEditButton() const { return m_createEditButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *rereadButton() const { return m_rereadButton; }
    QToolButton *zoomButton() const { return m_zoomButton; }
    QToolButton *unzoomButton() const { return m_unzoomButton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_caption;
    QPushButton *m_createEditButton;
    QPushButton *m_deleteButton;
    QPushButton *m_rereadButton;
    QToolButton *m_zoomButton;
    QToolButton *m_unzoomButton;
};
