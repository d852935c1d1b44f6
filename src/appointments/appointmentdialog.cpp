/*
 * Builds the appointment dialog with fixed geometry, moves values between its fields and an
 * AppointmentDraft, and checks the times before it accepts. Construction makes three stacked
 * panels, then the fields and buttons, then the tab order. draft and setDraft copy the fields each
 * way; the booking fields are read only while shown. confirm checks both times, runs the accept
 * step under Messages::guarded and closes only when it succeeds. showEvent stacks the optional
 * booking and repeat rows and grows the dialog to fit.
 */
#include "appointmentdialog.h"

#include "appointments/appointmentprint.h"
#include "appointments/colourpicker.h"
#include "appointments/repeatfield.h"
#include "appointments/resourcelookup.h"
#include "appointments/timelineedit.h"
#include "appointments/validtime.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textlength.h"
#include "platform/windowplacement.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Tab leaves the date picker for the next field instead of stepping through day, month and year.
class DateField : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // Skips QDateEdit's own handling, which would move Tab between the date sections.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// A raised panel frame; the three panels are stacked by the dialog's layout.
QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

// The caption is a bold copy of the panel's font, placed at a fixed rectangle.
QLabel *label(QWidget *panel, const QString &name, const QString &caption, const QRect &place)
{
    auto *l = new QLabel(caption, panel);
    l->setObjectName(name);
    QFont font = panel->font();
    font.setBold(true);
    l->setFont(font);
    l->setGeometry(place);
    return l;
}

// The client area of a 689 x 431 window with its frame and title bar.
constexpr int DialogHeight = 397;
// The rows of the extras below the text: one fits the designed window.
constexpr int ExtraRowsTop = 290;
// The extra rows are 24 pixels high, so 28 leaves a 4 pixel gap between two stacked rows.
constexpr int ExtraRowHeight = 28;

} // namespace

AppointmentDialog::AppointmentDialog(const RegionalSettings &regional, QWidget *parent)
    : QDialog(parent)
    , m_regional(regional)
{
    setObjectName(QStringLiteral("frmAftaleTekst"));
    setWindowTitle(QStringLiteral("Mirvo"));
    setFont(dialogFont());
    resize(681, DialogHeight);

    QFrame *top = panel(this, QStringLiteral("Panel3"));
    // Top and bottom panels are fixed in height; the fields panel takes the rest (stretch 1).
    top->setFixedHeight(41);
    QFrame *fields = panel(this, QStringLiteral("Panel2"));
    fields->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    QFrame *bottom = panel(this, QStringLiteral("Panel1"));
    bottom->setFixedHeight(38);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(fields, 1);
    layout->addWidget(bottom);

    buildFields(fields);
    buildButtons(bottom);

    // The booking fields join the chain through their first and last field, so Tab walks through
    // them between the resource and the repeat field.
    QWidget::setTabOrder(m_date, m_start);
    QWidget::setTabOrder(m_start, m_end);
    QWidget::setTabOrder(m_end, m_heading);
    QWidget::setTabOrder(m_heading, m_notes);
    QWidget::setTabOrder(m_notes, m_colour);
    QWidget::setTabOrder(m_colour, m_resource);
    QWidget::setTabOrder(m_resource, m_booking->firstField());
    QWidget::setTabOrder(m_booking->lastField(), m_repeat);
    QWidget::setTabOrder(m_repeat, m_ok);
    QWidget::setTabOrder(m_ok, m_cancel);
    QWidget::setTabOrder(m_cancel, m_print);

    // openDatabase: the colour of a first, unfilled showing.
    m_colour->setColour(ColourPicker::SkyBlue);
}

// Fills `edit` through the reference, so the caller's member points at the line edit the combo
// uses.
QComboBox *AppointmentDialog::timeField(QWidget *panel, const QString &name, TimeLineEdit *&edit)
{
    auto *combo = new QComboBox(panel);
    combo->setObjectName(name);
    combo->setEditable(true);
    // NoInsert keeps typed times out of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    edit = new TimeLineEdit(m_regional, combo);
    allowAnyLength(edit);
    combo->setLineEdit(edit);
    // No completer by default; only the start field gets one below.
    combo->setCompleter(nullptr);
    return combo;
}

void AppointmentDialog::buildFields(QWidget *panel)
{
    label(panel, QStringLiteral("Label1"), QStringLiteral("Den:"), { 8, 4, 33, 16 });
    m_date = new DateField(panel);
    m_date->setObjectName(QStringLiteral("AftaleDato"));
    m_date->setCalendarPopup(true);
    m_date->setGeometry(8, 20, 209, 24);

    label(panel, QStringLiteral("Label2"), QStringLiteral("Fra:"), { 224, 4, 29, 16 });
    m_start = timeField(panel, QStringLiteral("KLfra"), m_startEdit);
    m_start->setGeometry(224, 20, 129, 24);
    // The start list drops down by itself once typing starts, showing every entry, and closes
    // when one is picked; what was typed stays as typed.
    auto *dropDown = new QCompleter(m_start->model(), m_start);
    dropDown->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    dropDown->setCaseSensitivity(Qt::CaseInsensitive);
    m_start->setCompleter(dropDown);

    label(panel, QStringLiteral("Label3"), QStringLiteral("Til:"), { 360, 4, 21, 16 });
    m_end = timeField(panel, QStringLiteral("KLTil"), m_endEdit);
    m_end->setGeometry(360, 20, 129, 24);

    label(panel, QStringLiteral("Label4"), QStringLiteral("Overskrift"), { 8, 52, 72, 16 });
    m_heading = new QLineEdit(panel);
    m_heading->setObjectName(QStringLiteral("AftaleOverskrift"));
    allowAnyLength(m_heading);
    m_heading->setGeometry(8, 68, 479, 24);

    label(panel, QStringLiteral("Label5"), QStringLiteral("Tekst"), { 8, 100, 39, 16 });
    m_notes = new QPlainTextEdit(panel);
    m_notes->setObjectName(QStringLiteral("AftaleTekst"));
    // Without wrapping, a line breaks only where the user breaks it, so the shown lines are the
    // lines noteLines returns.
    m_notes->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next field instead of typing a tab into the text.
    m_notes->setTabChangesFocus(true);
    m_notes->setGeometry(8, 116, 665, 169);

    label(panel, QStringLiteral("Label6"), QStringLiteral("Farve:"), { 496, 4, 47, 16 });
    m_colour = new ColourPicker(panel);
    m_colour->setObjectName(QStringLiteral("AftaleFarve"));
    m_colour->setGeometry(496, 20, 177, 22);

    label(panel, QStringLiteral("Label7"), QStringLiteral("Ressource:"), { 496, 52, 80, 16 });
    m_resource = new ResourceLookup(panel);
    m_resource->setObjectName(QStringLiteral("DbMekLookUp"));
    m_resource->setFont(pixelFont(QStringLiteral("Arial"), 13));
    m_resource->setGeometry(496, 67, 177, 24);

    // Below the text, in the room the panel has there; with both shown the dialog grows by a row
    // (placeExtraRows).
    m_booking = new BookingFields(panel);
    m_booking->setGeometry(8, ExtraRowsTop, 665, 24);
    // Both extra rows start hidden at the same place; placeExtraRows stacks those shown.
    m_booking->hide();
    connect(m_booking, &BookingFields::servicePicked, this, &AppointmentDialog::takeService);
    m_repeat = new RepeatField(panel);
    m_repeat->setGeometry(8, ExtraRowsTop, 665, 24);
    m_repeat->hide();

    // Runs after the time edits exist, since it sets their regional settings too.
    setRegionalSettings(m_regional);
}

void AppointmentDialog::buildButtons(QWidget *panel)
{
    const QFont font = pixelFont(QStringLiteral("Verdana"), 13, true);
    auto button = [&](const QString &name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setFont(font);
        b->setGeometry(left, 6, 83, 25);
        // Enter must never press a button for the user.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    // Ok, Fortryd and Udskriv sit right to left along the bottom; Historik sits far left and is
    // hidden until asked for.
    m_ok = button(QStringLiteral("Button1"), QStringLiteral("&Ok"), 592);
    m_cancel = button(QStringLiteral("Button2"), QStringLiteral("&Fortryd"), 505);
    m_print = button(QStringLiteral("Button3"), QStringLiteral("&Udskriv"), 416);
    m_history = button(QStringLiteral("bHistory"), QStringLiteral("Historik"), 8);
    m_history->hide();
    connect(m_history, &QPushButton::clicked, this, &AppointmentDialog::historyRequested);
    connect(m_ok, &QPushButton::clicked, this, &AppointmentDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &AppointmentDialog::cancel);
    connect(m_print, &QPushButton::clicked, this, &AppointmentDialog::printAppointment);
}

void AppointmentDialog::setHistoryButtonShown(bool shown)
{
    m_history->setVisible(shown);
}

void AppointmentDialog::setRegionalSettings(const RegionalSettings &regional)
{
    m_regional = regional;
    m_date->setLocale(regional.locale);
    m_date->setDisplayFormat(regional.longDateFormat);
    m_startEdit->setRegionalSettings(regional);
    m_endEdit->setRegionalSettings(regional);
}

void AppointmentDialog::setTimeChoices(const QStringList &times)
{
    for (QComboBox *combo : { m_start, m_end }) {
        // clear() would drop the typed text, so it is saved first and put back with no entry
        // selected.
        const QString typed = combo->currentText();
        combo->clear();
        combo->addItems(times);
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    }
}

void AppointmentDialog::setResourceModel(QAbstractItemModel *model)
{
    m_resource->setResourceModel(model);
}

void AppointmentDialog::setBookingChoices(const std::optional<BookingChoices> &choices)
{
    // Hiding keeps the last choices set; draft ignores the booking fields while they are hidden.
    if (choices)
        m_booking->setChoices(*choices);
    m_booking->setVisible(choices.has_value());
}

void AppointmentDialog::takeService(const Service &service)
{
    // No draft comes back when the times cannot be read; the message shows and every field stays
    // unchanged.
    const std::optional<AppointmentDraft> next = draftWithService(draft(), service, m_regional);
    if (!next) {
        Messages::show(QString::fromLatin1(InvalidTimeMessage));
        return;
    }
    setDraft(*next);
}

AppointmentDraft AppointmentDialog::draft() const
{
    AppointmentDraft draft;
    draft.date = m_date->date();
    draft.startText = m_start->currentText();
    draft.endText = m_end->currentText();
    draft.heading = m_heading->text();
    draft.noteLines = noteLines();
    draft.colour = m_colour->colour();
    draft.resource = m_resource->value();
    draft.repeat = m_repeat->choice();
    // Hidden booking fields leave details and customer text at their defaults.
    if (!m_booking->isHidden()) {
        draft.details = m_booking->details();
        draft.customerText = m_booking->customerText();
    }
    return draft;
}

void AppointmentDialog::setDraft(const AppointmentDraft &draft)
{
    m_date->setDate(draft.date);
    m_start->setEditText(draft.startText);
    m_end->setEditText(draft.endText);
    m_heading->setText(draft.heading);
    setNoteLines(draft.noteLines);
    m_colour->setColour(draft.colour);
    m_resource->setValue(draft.resource);
    m_repeat->setFirstDate(draft.date);
    m_repeat->setChoice(draft.repeat);
    // A draft without details resets the booking fields to default details.
    m_booking->setValues(draft.details.value_or(BookingDetails()), draft.customerText);
}

QStringList AppointmentDialog::noteLines() const
{
    const QString plain = m_notes->toPlainText();
    if (plain.isEmpty())
        return {};
    // Example: "a\nb\n" splits to ["a", "b", ""] and returns ["a", "b"].
    QStringList lines = plain.split(u'\n');
    // A final line break ends the last line; it does not start another.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void AppointmentDialog::setNoteLines(const QStringList &lines)
{
    // Example: ["a", ""] joins to "a\n", becomes "a\n\n", and reads back as ["a", ""].
    QString plain = lines.join(u'\n');
    // Keep a final empty line: without the extra break it would read back as no line at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        plain += u'\n';
    m_notes->setPlainText(plain);
}

void AppointmentDialog::confirm()
{
    const AppointmentDraft typed = draft();
    // Both times are checked before anything else; on failure the dialog stays open with its
    // fields as typed.
    if (!isValidTime(typed.startText, m_regional) || !isValidTime(typed.endText, m_regional)) {
        Messages::show(QString::fromLatin1(InvalidTimeMessage));
        return;
    }
    // When the accept step fails under Messages::guarded, the dialog stays open.
    if (m_acceptStep && !Messages::guarded([this, &typed] { m_acceptStep(typed); }))
        return;
    accept();
}

void AppointmentDialog::cancel()
{
    reject();
}

void AppointmentDialog::printAppointment()
{
    Messages::guarded([this] {
        QPrinter printer(QPrinter::HighResolution);
        AppointmentPrint::preparePrinter(printer);
        // Without a chooser, or when it returns false, nothing is printed.
        if (!m_chooser || !m_chooser(printer, this))
            return;
        const AppointmentDraft shown = draft();
        AppointmentPrintout printout;
        printout.dateText = AppointmentPrint::dateText(shown.date, m_regional.dateSeparator);
        printout.startText = shown.startText;
        printout.endText = shown.endText;
        printout.heading = shown.heading;
        printout.notes = m_notes->toPlainText();
        // The customer stands first in the text, as the field names them.
        const QString customer = m_booking->isHidden() ? QString() : m_booking->customerLabel();
        // A customer label of only spaces adds no customer line.
        if (!customer.trimmed().isEmpty())
            printout.notes = m_booking->findChild<QLabel *>(QStringLiteral("lbKunde"))->text()
                + QLatin1Char(' ') + customer + QLatin1Char('\n') + printout.notes;
        AppointmentPrint::print(printout, printer);
    });
}

void AppointmentDialog::keyPressEvent(QKeyEvent *event)
{
    // Neither Esc nor Enter closes this dialog; only its buttons and the close box do.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // Skips QDialog's handler, which would close the dialog on Escape or press a default
        // button on Enter.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void AppointmentDialog::showEvent(QShowEvent *event)
{
    // Sizing happens before the base show event and centring after it, so the window is centred at
    // its final height.
    placeExtraRows();
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void AppointmentDialog::placeExtraRows()
{
    int y = ExtraRowsTop;
    for (QWidget *row : { static_cast<QWidget *>(m_booking), static_cast<QWidget *>(m_repeat) }) {
        if (row->isHidden())
            continue;
        row->move(row->x(), y);
        y += ExtraRowHeight;
    }
    // Grows only when both rows show. Both: y ends at 346 and 346 − 290 − 28 = 28 gives 425. One:
    // y = 318 gives 0 and 397. None: max keeps 397.
    resize(width(), DialogHeight + std::max(0, y - ExtraRowsTop - ExtraRowHeight));
}
