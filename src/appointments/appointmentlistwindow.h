#pragma once

#include "conflictquestion.h"
#include "data/appointment.h"
#include "platform/regionalsettings.h"

#include <QDialog>
#include <memory>
#include <optional>

class AppointmentChanges;
class AppointmentListModel;
class QCheckBox;
class FindBar;
class QPushButton;
class QTableView;
class QTimer;

// The appointment list: every appointment of the resources the grid has loaded, of every
// date, ordered by resource. "&Slet" deletes the highlighted row at once.
//
// With finding on, a search line and a date range above the table narrow it to the matching
// appointments of every resource, by date and time; Enter or a double click closes the list
// with that appointment chosen, for the grid to show. The search reads on a thread of its own:
// typing never waits for it, only the newest search's rows show, and one that takes a moment
// says that it searches.
class AppointmentListWindow : public QDialog
{
    Q_OBJECT

public:
    // Lists the rows of `model`, which it keeps; "&Slet" deletes through `changes`.
    AppointmentListWindow(std::unique_ptr<AppointmentListModel> model, AppointmentChanges *changes,
        const RegionalSettings &regional, QWidget *parent = nullptr);

    // Reads the rows of resources firstResource..lastResource and highlights the appointment `key`, the one
    // selected in the grid. Without it no row is highlighted, so "&Slet" deletes nothing until
    // the user picks a row. Throws MirvoError.
    void open(int firstResource, int lastResource, const QString &key = {});

    // Shows or hides the search line and date range; the next open lists accordingly.
    void setFindEnabled(bool on);
    // Where customers are in use: the column "Kunde", finding by customer, and the box "Vis
    // aflyste" (throws MirvoError).
    void setCustomersShown(bool on);
    bool findEnabled() const { return m_findEnabled; }
    // With finding on, the date the range's ends offer (the grid's first day) before open.
    void suggestFindDate(const QDate &day);
    // The appointment chosen with Enter or a double click as the list last closed, once.
    std::optional<Appointment> takeChosen();

    AppointmentListModel *model() const { return m_model; }
    // Where the question before deleting a row changed elsewhere finds its texts.
    void setTextLookup(TextLookup texts) { m_texts = std::move(texts); }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void deleteHighlighted();

private:
    int rowOfKey(const QString &key);
    int highlightedRow() const;
    void applyFilter();
    void takeAnswer();
    void showWait();
    void showCount();
    void chooseHighlighted();
    void choose(int row);

    AppointmentListModel *m_model;
    AppointmentChanges *m_changes;
    RegionalSettings m_regional;
    TextLookup m_texts = builtInText;
    QTableView *m_table;
    QPushButton *m_closeButton;
    QPushButton *m_deleteButton;
    QCheckBox *m_showCancelled = nullptr;
    FindBar *m_find = nullptr;
    bool m_findEnabled = false;
    std::optional<Appointment> m_chosen;
    QTimer *m_waitShown; // runs from a search until it answers or shows that it searches
    bool m_waiting = false; // the list shows that it searches
    bool m_chooseOnAnswer = false; // Enter was pressed before the rows came
    QString m_highlightOnAnswer; // the appointment to highlight when the rows come
};
