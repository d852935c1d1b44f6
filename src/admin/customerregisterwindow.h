#pragma once

#include "data/appointment.h"
#include "data/customer.h"
#include "platform/regionalsettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class CustomerBookingsModel;
class CustomerListModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RegisterChanges;

// The customer register "Kunder": search as you type over name, phone and e-mail, the chosen
// customer's record to change, their bookings past and coming with the count of no-shows, and
// the personal-data commands: export everything stored about them, erase it. Reads and
// changes through RegisterChanges.
class CustomerRegisterWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CustomerRegisterWindow(RegisterChanges *changes, QWidget *parent = nullptr);

    // Interface texts by number (captions, messages); the built-in Danish ones until set.
    void setTextLookup(std::function<QString(int)> texts);
    void setRegionalSettings(const RegionalSettings &regional);
    // Where "now" comes from, which tells coming bookings from past ones.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Asks where the export goes; an empty answer exports nothing. A save-file dialog until set.
    void setExportPathChooser(std::function<QString(const QString &suggested)> choose)
    {
        m_chooseExportPath = std::move(choose);
    }

    // The list narrowed to `term` (the search field's text).
    void search();
    // Shows the customer of this list row in the fields, with their bookings.
    void showCustomer(int row);
    // Empties the fields for a new customer.
    void newCustomer();
    // Stores the fields: a new customer, or the shown one changed.
    void saveCustomer();
    void exportCustomer();
    void eraseCustomer();

    std::optional<Customer> shownCustomer() const { return m_shown; }

signals:
    // A booking of the shown customer was opened (double-clicked).
    void bookingChosen(const Appointment &booking);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void applyTexts();
    void showBookings();
    // Shows the window busy while the file is compacted after an erasure, and says `erased`
    // when that is over.
    void awaitCompaction(const QString &erased);
    void compactionOver(const QString &reason);
    QString text(int number) const;

    RegisterChanges *m_changes;
    std::function<QString(int)> m_texts;
    RegionalSettings m_regional = RegionalSettings::system();
    std::function<QDateTime()> m_clock;
    std::function<QString(const QString &)> m_chooseExportPath;
    std::optional<Customer> m_shown; // the customer in the fields as read; none for a new one
    bool m_relisting = false; // the list is being read anew
    QString m_erasedText; // what an erasure says once its compaction is over

    CustomerListModel *m_list = nullptr;
    CustomerBookingsModel *m_bookings = nullptr;
    QLabel *m_searchLabel = nullptr;
    QLineEdit *m_searchField = nullptr;
    QTableView *m_listView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QTableView *m_bookingsView = nullptr;
    QLabel *m_noShows = nullptr;
    QLabel *m_compacting = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_eraseButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
