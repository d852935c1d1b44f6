#pragma once

#include <QDate>
#include <QToolButton>

class QAction;

// The button in the grid's heading corner that brings the view back to today: a small
// calendar page showing today's day of the month. Its caption is its accessible name and,
// with the key, its tooltip; the key works anywhere in the window while the button shows.
class TodayButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit TodayButton(QWidget *parent = nullptr);

    static QKeySequence key();

    QString caption() const;
    void setCaption(const QString &caption);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);

    // Triggered by a click and by the key.
    QAction *action() const { return m_action; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *m_action;
    QDate m_date;
};
