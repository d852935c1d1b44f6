#pragma once

#include "appointments/appointmentdraft.h"
#include "appointments/bookingfields.h"
#include "appointments/printerchooser.h"
#include "platform/regionalsettings.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class ColourPicker;
class QAbstractItemModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RepeatField;
class ResourceLookup;
class TimeLineEdit;

// The modal window in which one appointment is edited. It is created once and reused; its fields
// keep their contents between showings. It never touches the database: the create/edit command
// gives it a draft, shows it and gets the draft back from OK.
class AppointmentDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr auto InvalidTimeMessage = "Fejl i fra-klokken eller til-klokken !";

    explicit AppointmentDialog(
        const RegionalSettings &regional = RegionalSettings::system(), QWidget *parent = nullptr);

    const RegionalSettings &regionalSettings() const { return m_regional; }
    void setRegionalSettings(const RegionalSettings &regional);

    // Replaces the suggested times of both time lists; the typed texts stay.
    void setTimeChoices(const QStringList &times);
    // Column 0: the resource's name `Navn`; column 1: its number `ResourceNumber`. The model stays the
    // caller's.
    void setResourceModel(QAbstractItemModel *model);
    void setPrinterChooser(PrinterChooser chooser) { m_chooser = std::move(chooser); }
    // What OK does with the draft once both times are valid, before the dialog closes. When it
    // fails, the error is shown and the dialog stays open with everything typed, so OK can be
    // pressed again.
    void setAcceptStep(std::function<void(const AppointmentDraft &)> step) { m_acceptStep = std::move(step); }
    // The button that asks for the history of the appointment shown (historyRequested); hidden
    // until shown here.
    void setHistoryButtonShown(bool shown);

    // "Gentag:", hidden until shown (repeating bookings on).
    RepeatField *repeatField() const { return m_repeat; }
    // Shows the row "Kunde:", "Ydelse:", "Status:" with these choices; none hides it, and the
    // drafts then carry no details.
    void setBookingChoices(const std::optional<BookingChoices> &choices);

    // The fields as they stand, and all of them at once.
    AppointmentDraft draft() const;
    void setDraft(const AppointmentDraft &draft);

public slots:
    void confirm();
    void cancel();
    void printAppointment();

signals:
    void historyRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFields(QWidget *panel);
    void buildButtons(QWidget *panel);
    QComboBox *timeField(QWidget *panel, const QString &name, TimeLineEdit *&edit);
    QStringList noteLines() const;
    void setNoteLines(const QStringList &lines);
    void takeService(const Service &service);
    // Stacks the shown rows of the extras below the text, growing the dialog for the second.
    void placeExtraRows();

    RegionalSettings m_regional;
    PrinterChooser m_chooser = choosePrinterWithDialog;
    std::function<void(const AppointmentDraft &)> m_acceptStep;

    QDateEdit *m_date = nullptr;
    QComboBox *m_start = nullptr;
    QComboBox *m_end = nullptr;
    TimeLineEdit *m_startEdit = nullptr;
    TimeLineEdit *m_endEdit = nullptr;
    QLineEdit *m_heading = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ColourPicker *m_colour = nullptr;
    ResourceLookup *m_resource = nullptr;
    RepeatField *m_repeat = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_history = nullptr;
    BookingFields *m_booking = nullptr;
};
