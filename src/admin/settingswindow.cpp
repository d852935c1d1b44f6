/*
 * Shows and stores the program's settings file. Each time the window is opened, it reads the file
 * afresh into a SettingsFormState and sets the controls from it. Closing, by any route, goes
 * through done, which stores the controls back into the file and passes the stored state to the
 * apply step. The calendar server action, the calendar state line and the texts come from optional
 * callbacks, each of which may be absent. Enabling follows the check boxes: the width fields only
 * without auto width, automatic refresh only with shared use.
 */
#include "settingswindow.h"

#include "admin/closingstore.h"
#include "admin/storesettingsform.h"
#include "admin/updownfield.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textlength.h"
#include "platform/windowplacement.h"
#include "schedule/timelist.h"
#include "settings/settingsfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// "The backup cannot be saved in %1" in the interface language.
constexpr int BackupFolderUnwritableText = 130;

// Labels, frames and time lists are placed at fixed pixel positions inside their parent, with no
// layout.
QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

// A check box with its caption left of the box.
QCheckBox *captionLeftCheckBox(
    QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Right-to-left direction puts the caption on the left and the box on the right.
    box->setLayoutDirection(Qt::RightToLeft);
    box->setGeometry(place);
    return box;
}

QComboBox *timeChoice(QWidget *parent, const QString &name, const QRect &place)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    // Sixteen entries show at once, a third of the 48 half-hour times.
    list->setMaxVisibleItems(16);
    list->setGeometry(place);
    return list;
}

} // namespace

SettingsWindow::SettingsWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmIndstillinger"));
    setWindowTitle(QStringLiteral("Indstillinger"));
    setFont(dialogFont());
    // Fixed size, because every control below sits at an absolute position.
    setFixedSize(442, 405);
    buildControls();
}

void SettingsWindow::buildControls()
{
    QGroupBox *units
        = frame(this, QStringLiteral("rTidsEnheder"), QStringLiteral("Tidsenhed"), { 8, 8, 209, 66 });
    m_timeUnits = new QButtonGroup(this);
    const QString captions[] = { QStringLiteral("5 Min."), QStringLiteral("10 Min."),
        QStringLiteral("15 Min."), QStringLiteral("30 Min.") };
    const QString names[] = { QStringLiteral("rTidsEnheder5"), QStringLiteral("rTidsEnheder10"),
        QStringLiteral("rTidsEnheder15"), QStringLiteral("rTidsEnheder30") };
    // Each button's id equals its choice, so checkedId answers the same index as timeUnitChoice.
    // For example, choice 1 lands at x 10, y 42, and choice 2 at x 110, y 20.
    for (int choice = 0; choice < 4; ++choice) {
        // Two columns, filled top to bottom.
        auto *button = new QRadioButton(captions[choice], units);
        button->setObjectName(names[choice]);
        button->setGeometry(10 + (choice / 2) * 100, 20 + (choice % 2) * 22, 90, 20);
        m_timeUnits->addButton(button, choice);
    }

    QGroupBox *hours = frame(
        this, QStringLiteral("GroupBox1"), QStringLiteral("Kalender start / stop"), { 8, 80, 209, 80 });
    label(hours, QStringLiteral("Label1"), QStringLiteral("Start klokken"), { 10, 22, 90, 16 });
    m_startList = timeChoice(hours, QStringLiteral("CbCalenderStart"), { 110, 19, 89, 22 });
    label(hours, QStringLiteral("Label2"), QStringLiteral("Slut klokken"), { 10, 50, 90, 16 });
    m_stopList = timeChoice(hours, QStringLiteral("CbCalenderStop"), { 110, 47, 89, 22 });

    QGroupBox *cells = frame(
        this, QStringLiteral("GroupBox2"), QStringLiteral("Højde og brede på celler"), { 225, 8, 209, 152 });
    label(cells, QStringLiteral("Label3"), QStringLiteral("Højde på celler"), { 10, 24, 110, 16 });
    // The field is given cellHeightRange, the same range shownSettings clamps to, so a value read
    // from the file always fits.
    m_rowHeight = new UpDownField(
        QStringLiteral("UpDownCellHight"), QStringLiteral("eCelleHojde"), cellHeightRange, cells);
    m_rowHeight->setGeometry(130, 20, 65, 22);
    m_autoWidth = captionLeftCheckBox(
        cells, QStringLiteral("CbAutoBrede"), QStringLiteral("Auto brede"), { 10, 50, 185, 20 });
    label(cells, QStringLiteral("Label4"), QStringLiteral("Bredde"), { 10, 82, 110, 16 });
    m_columnWidth = new UpDownField(
        QStringLiteral("UpDownCellBrede"), QStringLiteral("eCelleBrede"), cellWidthRange, cells);
    m_columnWidth->setGeometry(130, 78, 65, 22);
    label(cells, QStringLiteral("Label5"), QStringLiteral("Zoom bredde"), { 10, 112, 110, 16 });
    m_zoomWidth
        = new UpDownField(QStringLiteral("UpDownZoom"), QStringLiteral("eZommWidth"), zoomWidthRange, cells);
    m_zoomWidth->setGeometry(130, 108, 65, 22);
    // Any toggle of auto width re-enables or disables the two width fields at once.
    connect(m_autoWidth, &QCheckBox::toggled, this, &SettingsWindow::updateWidthFields);

    m_sharedUse = captionLeftCheckBox(
        this, QStringLiteral("cbFlerBruger"), QStringLiteral("Flerebruger"), { 8, 166, 120, 20 });
    m_autoRefresh = captionLeftCheckBox(
        this, QStringLiteral("cbAutoRefresh"), QStringLiteral("Opdater automatisk"), { 136, 166, 298, 20 });
    connect(m_sharedUse, &QCheckBox::toggled, this, &SettingsWindow::updateAutoRefreshBox);

    label(this, QStringLiteral("Label6"), QStringLiteral("Sti til database"), { 8, 196, 104, 16 });
    m_databaseFolder = new QLineEdit(this);
    m_databaseFolder->setObjectName(QStringLiteral("eDbPath"));
    allowAnyLength(m_databaseFolder);
    m_databaseFolder->setGeometry(120, 192, 306, 22);

    // Features beyond the plain planner, each off until the user turns it on.
    QGroupBox *extras
        = frame(this, QStringLiteral("gbExtra"), QStringLiteral("Ekstra"), { 8, 222, 426, 144 });
    // Row n sits at y 16 + 18n; row 6 at y 124 ends at 143, inside the group's height of 144.
    const auto extraBox = [extras](const QString &name, const QString &caption, int row) {
        auto *box = new QCheckBox(caption, extras);
        box->setObjectName(name);
        // Seven rows fill the group's height; a box's own margin may overlap the next one's.
        box->setGeometry(10, 16 + row * 18, 406, 19);
        return box;
    };
    m_dragEdit = extraBox(QStringLiteral("cbDragEdit"),
        QStringLiteral("Flyt og ændr aftaler med musen, fortryd med Ctrl+Z"), 0);
    m_nowLine
        = extraBox(QStringLiteral("cbNowLine"), QStringLiteral("Vis klokken nu og en knap til i dag"), 1);
    m_findList = extraBox(QStringLiteral("cbFindList"), QStringLiteral("Søgning i aftalelisten"), 2);
    m_history = extraBox(
        QStringLiteral("cbHistory"), QStringLiteral("Historik over alle ændringer, og gendan aftaler"), 3);
    m_repeat = extraBox(QStringLiteral("cbRepeat"),
        QStringLiteral("Gentagne aftaler: hver uge, hver måned, med undtagelser"), 4);
    m_customers = extraBox(QStringLiteral("cbCustomers"), QStringLiteral("Kunder, ydelser og status"), 5);
    m_warnings = extraBox(QStringLiteral("cbWarnings"), QStringLiteral("Advarsler før en aftale gemmes"), 6);
    // Calendars share the short rows on the right: the box with its server, and how sending goes.
    for (QCheckBox *shortRow : { m_nowLine, m_findList })
        shortRow->resize(244, shortRow->height());
    // Placed on row 1, to the right of the "now" and search boxes, which were narrowed to end at x
    // 254 so this column can start at 258.
    m_calendars = extraBox(QStringLiteral("cbCalendars"), QStringLiteral("Kalendere"), 1);
    m_calendars->setGeometry(258, m_calendars->y(), 92, m_calendars->height());
    m_calendarServer = new QPushButton(QStringLiteral("Server..."), extras);
    m_calendarServer->setObjectName(QStringLiteral("bCalendarServer"));
    // One pixel higher and two pixels taller than the check box, centred on the box's row.
    m_calendarServer->setGeometry(352, m_calendars->y() - 1, 64, 21);
    m_calendarStateLine = new QLabel(extras);
    m_calendarStateLine->setObjectName(QStringLiteral("lbCalendarState"));
    // Row 2, below the calendar box, in the same right-hand column.
    m_calendarStateLine->setGeometry(258, 16 + 2 * 18, 158, 19);
    // The server button follows the box while the user toggles it. showState sets it directly,
    // because setChecked emits toggled only on a change.
    connect(m_calendars, &QCheckBox::toggled, m_calendarServer, &QWidget::setEnabled);
    connect(m_calendarServer, &QPushButton::clicked, this, [this] {
        // Without a server step set, the button does nothing; an error from the step is shown, not
        // thrown.
        if (m_calendarServerStep)
            Messages::guarded([this] { m_calendarServerStep(); });
    });

    QPushButton *close = addCloseStrip(this, 372, 442);
    // Shares the close strip and stretches up to 16 pixels short of the close button.
    m_backupProblem = new QLabel(close->parentWidget());
    m_backupProblem->setObjectName(QStringLiteral("lbBackupProblem"));
    m_backupProblem->setGeometry(8, 4, close->x() - 16, 25);
    // Stays hidden until setBackupProblem is called with a folder.
    m_backupProblem->hide();
}

void SettingsWindow::setBackupProblem(const QString &folder)
{
    // Without a text lookup the text is empty; the folder is shown with the platform's separators.
    const QString text = m_texts ? m_texts(BackupFolderUnwritableText) : QString();
    m_backupProblem->setText(text.arg(QDir::toNativeSeparators(folder)));
    m_backupProblem->setToolTip(m_backupProblem->text());
    // An empty folder hides the label, which clears the problem.
    m_backupProblem->setVisible(!folder.isEmpty());
}

void SettingsWindow::setCalendarState(const QString &state)
{
    // The line shows as much as fits its width and ends in an ellipsis; the tooltip keeps the full
    // state.
    const QString shown = fontMetrics().elidedText(state, Qt::ElideRight, m_calendarStateLine->width());
    m_calendarStateLine->setText(shown);
    m_calendarStateLine->setToolTip(state);
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event from the window system, rather than from the program showing the window,
    // neither re-centres nor re-reads.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // Reading runs guarded, so a failure is shown and the window still opens.
    Messages::guarded([this] { showStoredSettings(); });
}

void SettingsWindow::showStoredSettings()
{
    // Read from the file at every showing, so edits dropped by a failed earlier showing do not
    // linger.
    const IniFile file(settingsFilePath(m_programFolder));
    showState(shownSettings(readSettingsFormValues(file, m_programFolder)));
    // Kept trimmed, as the folder the window opened with, and handed to storeSettingsForm when
    // storing.
    m_folderAtShowing = m_databaseFolder->text().trimmed();
}

void SettingsWindow::showState(const SettingsFormState &state)
{
    // An id without a button, such as -1, leaves the checked choice as it was.
    if (QAbstractButton *choice = m_timeUnits->button(state.timeUnitChoice))
        choice->setChecked(true);

    // A fresh list each time; filling an empty list selects its first entry, so the position
    // is set afterwards, -1 leaving the list without a selection.
    const QStringList times = buildTimeList();
    // Both lists are cleared and refilled from one freshly built list of times.
    for (QComboBox *list : { m_startList, m_stopList }) {
        list->clear();
        list->addItems(times);
    }
    // Position -1 leaves the list with no selection, and formState reads that back as -1.
    m_startList->setCurrentIndex(state.startPosition);
    m_stopList->setCurrentIndex(state.stopPosition);

    m_rowHeight->setValue(state.cellHeight);
    m_autoWidth->setChecked(state.autoWidth);
    m_columnWidth->setValue(state.cellWidth);
    m_zoomWidth->setValue(state.zoomWidth);
    // Called directly because setChecked emits toggled only when the state changes, so an
    // unchanged box would leave the enabling stale.
    updateWidthFields();
    m_databaseFolder->setText(state.databaseFolder);
    m_sharedUse->setChecked(state.multiUser);
    m_autoRefresh->setChecked(state.autoRefresh);
    // Same reason as for the width fields: the shared-use box may already hold the value being
    // set.
    updateAutoRefreshBox();
    m_dragEdit->setChecked(state.extras.dragEdit);
    m_nowLine->setChecked(state.extras.nowLine);
    m_findList->setChecked(state.extras.findList);
    m_history->setChecked(state.extras.history);
    m_repeat->setChecked(state.extras.repeat);
    m_calendars->setChecked(state.extras.calendars);
    m_calendarServer->setEnabled(state.extras.calendars);
    // The state line is filled from the callback at each showing; without one it is cleared.
    setCalendarState(m_calendarState ? m_calendarState() : QString());
    m_customers->setChecked(state.extras.customers);
    m_warnings->setChecked(state.extras.warnings);
}

SettingsFormState SettingsWindow::formState() const
{
    SettingsFormState state;
    // -1 when no time unit is checked; preferencesAfterForm then keeps the running unit.
    state.timeUnitChoice = m_timeUnits->checkedId();
    state.startPosition = m_startList->currentIndex();
    state.stopPosition = m_stopList->currentIndex();
    state.cellHeight = m_rowHeight->value();
    state.autoWidth = m_autoWidth->isChecked();
    state.cellWidth = m_columnWidth->value();
    state.zoomWidth = m_zoomWidth->value();
    state.multiUser = m_sharedUse->isChecked();
    state.autoRefresh = m_autoRefresh->isChecked();
    // The brace order must follow the member order of ExtraFeatures, or boxes would be stored in
    // the wrong fields without any error.
    state.extras = { m_dragEdit->isChecked(), m_nowLine->isChecked(), m_findList->isChecked(),
        m_history->isChecked(), m_repeat->isChecked(), m_calendars->isChecked(), m_customers->isChecked(),
        m_warnings->isChecked() };
    // Stored as typed, untrimmed, unlike m_folderAtShowing.
    state.databaseFolder = m_databaseFolder->text();
    return state;
}

void SettingsWindow::updateWidthFields()
{
    // The widths can be edited only when auto width is off, because with auto width on they are
    // stored as 0.
    const bool fixedWidths = !m_autoWidth->isChecked();
    m_columnWidth->setEnabled(fixedWidths);
    m_zoomWidth->setEnabled(fixedWidths);
}

void SettingsWindow::updateAutoRefreshBox()
{
    // Only the enabling follows shared use; the check itself is kept and stored either way.
    m_autoRefresh->setEnabled(m_sharedUse->isChecked());
}

void SettingsWindow::storeSettings()
{
    // Captured once and used for both the file and the apply step, so the running program and the
    // file agree.
    const SettingsFormState stored = formState();
    IniFile file(settingsFilePath(m_programFolder));
    storeSettingsForm(stored, m_folderAtShowing, file);
    // Runs only after the file was written; a write that throws skips it.
    if (m_applyStep)
        m_applyStep(stored);
}

void SettingsWindow::done(int result)
{
    // Both "&Luk" and the close box end here; a failed closing keeps the window open.
    if (storeBeforeClosing([this] { storeSettings(); }, m_texts, this) == ClosingStore::Failed)
        return;
    // Reached for every outcome of storeBeforeClosing other than Failed.
    QDialog::done(result);
}
