#pragma once

#include "conflictquestion.h"
#include "platform/regionalsettings.h"

#include <QDialog>
#include <QSqlDatabase>

class AppointmentListModel;
class QPushButton;
class QTableView;

// The appointment list: every appointment of the resources the grid has loaded, of every
// date, ordered by resource. "&Slet" deletes the highlighted row at once.
class AppointmentListWindow : public QDialog
{
    Q_OBJECT

public:
    AppointmentListWindow(QSqlDatabase db, const RegionalSettings &regional, QWidget *parent = nullptr);

    // Reads the rows of resources firstResource..lastResource and highlights the appointment `key`, the one
    // selected in the grid. Without it no row is highlighted, so "&Slet" deletes nothing until
    // the user picks a row. Throws MirvoError.
    void open(int firstResource, int lastResource, const QString &key = {});

    AppointmentListModel *model() const { return m_model; }
    // Where the question before deleting a row changed elsewhere finds its texts.
    void setTextLookup(TextLookup texts) { m_texts = std::move(texts); }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void deleteHighlighted();

signals:
    // The window closed, however it was closed: the grid re-reads.
    void closed();
    // "&Slet" deleted a row (one kept or already gone elsewhere is no deletion).
    void deleted(const AppointmentChange &change);

private:
    int rowOfKey(const QString &key);
    int highlightedRow() const;

    AppointmentListModel *m_model;
    TextLookup m_texts = builtInText;
    QTableView *m_table;
    QPushButton *m_closeButton;
    QPushButton *m_deleteButton;
};
