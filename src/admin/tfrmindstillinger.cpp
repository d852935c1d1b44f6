/*
 * Builds a fixed-size settings dialog from hand-placed controls, fills it from Mirvo.ini each time
 * the program shows it, and writes it back each time it closes. A showing creates an IniFile,
 * turns what is read into a SettingsFormState and pushes that into the controls through showState,
 * then remembers the trimmed folder text. A closing reads the controls back through formState and
 * hands them, with that remembered folder and the display target, to storeSettingsForm. The two
 * click slots keep the width fields and the live-update box enabled only when their boxes allow,
 * both on toggling and after each filling.
 */
#include "tfrmindstillinger.h"

#include "admin/displaysettingstarget.h"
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
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Creates a caption label owned by its parent; the many returns that go unused need no stored
// pointer, since the parent deletes them.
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
    // Right-to-left layout puts the caption before the box while its text still reads left to
    // right.
    box->setLayoutDirection(Qt::RightToLeft);
    box->setGeometry(place);
    return box;
}

QComboBox *timeChoice(QWidget *parent, const QString &name, const QRect &place)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    // At most 16 times show when the list opens; the rest scroll.
    list->setMaxVisibleItems(16);
    list->setGeometry(place);
    return list;
}

} // namespace

TfrmIndstillinger::TfrmIndstillinger(
    const QString &programFolder, DisplaySettingsTarget *target, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmIndstillinger"));
    setWindowTitle(QStringLiteral("Indstillinger"));
    setFont(dialogFont());
    // The controls sit at absolute positions, so the window is kept at one size.
    setFixedSize(442, 351);
    buildControls();
}

void TfrmIndstillinger::buildControls()
{
    QGroupBox *units
        = frame(this, QStringLiteral("rTidsEnheder"), QStringLiteral("Tidsenhed"), { 8, 8, 209, 66 });
    m_timeUnits = new QButtonGroup(this);
    const QString captions[] = { QStringLiteral("5 Min."), QStringLiteral("10 Min."),
        QStringLiteral("15 Min."), QStringLiteral("30 Min.") };
    const QString names[] = { QStringLiteral("rTidsEnheder5"), QStringLiteral("rTidsEnheder10"),
        QStringLiteral("rTidsEnheder15"), QStringLiteral("rTidsEnheder30") };
    for (int choice = 0; choice < 4; ++choice) {
        // Two columns, filled top to bottom.
        auto *button = new QRadioButton(captions[choice], units);
        button->setObjectName(names[choice]);
        // Index 0 lands at (10,20), 1 at (10,42), 2 at (110,20) and 3 at (110,42), giving 5 and 10
        // Min. in the left column.
        button->setGeometry(10 + (choice / 2) * 100, 20 + (choice % 2) * 22, 90, 20);
        // The id is the choice index, so checkedId and button(timeUnitChoice) translate straight
        // to and from SettingsFormState without a table.
        m_timeUnits->addButton(button, choice);
    }

    QGroupBox *hours = frame(
        this, QStringLiteral("GroupBox1"), QStringLiteral("Kalender start / stop"), { 8, 80, 209, 80 });
    label(hours, QStringLiteral("Label1"), QStringLiteral("Start klokken"), { 10, 22, 90, 16 });
    CbCalenderStart = timeChoice(hours, QStringLiteral("CbCalenderStart"), { 110, 19, 89, 22 });
    label(hours, QStringLiteral("Label2"), QStringLiteral("Slut klokken"), { 10, 50, 90, 16 });
    CbCalenderStop = timeChoice(hours, QStringLiteral("CbCalenderStop"), { 110, 47, 89, 22 });

    QGroupBox *cells = frame(
        this, QStringLiteral("GroupBox2"), QStringLiteral("Højde og brede på celler"), { 225, 8, 209, 152 });
    label(cells, QStringLiteral("Label3"), QStringLiteral("Højde på celler"), { 10, 24, 110, 16 });
    UpDownCellHight = new UpDownField(
        QStringLiteral("UpDownCellHight"), QStringLiteral("eCelleHojde"), cellHeightRange, cells);
    UpDownCellHight->setGeometry(130, 20, 65, 22);
    CbAutoBrede = captionLeftCheckBox(
        cells, QStringLiteral("CbAutoBrede"), QStringLiteral("Auto brede"), { 10, 50, 185, 20 });
    label(cells, QStringLiteral("Label4"), QStringLiteral("Bredde"), { 10, 82, 110, 16 });
    UpDownCellBrede = new UpDownField(
        QStringLiteral("UpDownCellBrede"), QStringLiteral("eCelleBrede"), cellWidthRange, cells);
    UpDownCellBrede->setGeometry(130, 78, 65, 22);
    label(cells, QStringLiteral("Label5"), QStringLiteral("Zoom bredde"), { 10, 112, 110, 16 });
    UpDownZoom
        = new UpDownField(QStringLiteral("UpDownZoom"), QStringLiteral("eZommWidth"), zoomWidthRange, cells);
    UpDownZoom->setGeometry(130, 108, 65, 22);
    // Toggling auto width at once locks or frees the width and zoom fields.
    connect(CbAutoBrede, &QCheckBox::toggled, this, &TfrmIndstillinger::CbAutoBredeClick);

    cbFlerBruger = captionLeftCheckBox(
        this, QStringLiteral("cbFlerBruger"), QStringLiteral("Flerebruger"), { 8, 166, 120, 20 });
    cbAutoRefresh = captionLeftCheckBox(
        this, QStringLiteral("cbAutoRefresh"), QStringLiteral("Opdater automatisk"), { 136, 166, 298, 20 });
    connect(cbFlerBruger, &QCheckBox::toggled, this, &TfrmIndstillinger::cbFlerBrugerClick);

    label(this, QStringLiteral("Label6"), QStringLiteral("Sti til database"), { 8, 196, 104, 16 });
    eDbPath = new QLineEdit(this);
    eDbPath->setObjectName(QStringLiteral("eDbPath"));
    allowAnyLength(eDbPath);
    eDbPath->setGeometry(120, 192, 306, 22);

    // Features beyond the plain planner, each off until the user turns it on.
    QGroupBox *extras = frame(this, QStringLiteral("gbExtra"), QStringLiteral("Ekstra"), { 8, 222, 426, 90 });
    const auto extraBox = [extras](const QString &name, const QString &caption, int row) {
        auto *box = new QCheckBox(caption, extras);
        box->setObjectName(name);
        box->setGeometry(10, 20 + row * 22, 406, 20);
        return box;
    };
    cbDragEdit = extraBox(QStringLiteral("cbDragEdit"),
        QStringLiteral("Flyt og ændr aftaler med musen, fortryd med Ctrl+Z"), 0);
    cbNowLine
        = extraBox(QStringLiteral("cbNowLine"), QStringLiteral("Vis klokken nu og en knap til i dag"), 1);
    cbFindList = extraBox(QStringLiteral("cbFindList"), QStringLiteral("Søgning i aftalelisten"), 2);

    addCloseStrip(this, 318, 442);
}

void TfrmIndstillinger::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own, such as restoring from minimized, leave the
    // controls as they are, so unsaved edits survive; only a show by the program reloads the file.
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // The result of the guarded read is ignored here, so the window stays shown even when reading
    // fails.
    Messages::guarded([this] { FormShow(); });
}

void TfrmIndstillinger::FormShow()
{
    const IniFile file(settingsFilePath(m_programFolder));
    showState(shownSettings(readSettingsFormValues(file, m_programFolder)));
    // Trimmed so that spaces added around an unchanged folder do not count as a new folder when
    // the closing compares against it.
    m_folderAtShowing = eDbPath->text().trimmed();
}

void TfrmIndstillinger::showState(const SettingsFormState &state)
{
    // An id with no button, such as -1, leaves whichever button was checked before in place.
    if (QAbstractButton *choice = m_timeUnits->button(state.timeUnitChoice))
        choice->setChecked(true);

    // A fresh list each time; filling an empty list selects its first entry, so the position
    // is set afterwards, -1 leaving the list without a selection.
    const QStringList times = buildTimeList();
    for (QComboBox *list : { CbCalenderStart, CbCalenderStop }) {
        list->clear();
        list->addItems(times);
    }
    // Set only after both lists are filled, because each addItems on an empty list selects its
    // first entry.
    CbCalenderStart->setCurrentIndex(state.startPosition);
    CbCalenderStop->setCurrentIndex(state.stopPosition);

    UpDownCellHight->setValue(state.cellHeight);
    CbAutoBrede->setChecked(state.autoWidth);
    UpDownCellBrede->setValue(state.cellWidth);
    UpDownZoom->setValue(state.zoomWidth);
    // Called directly because setChecked emits toggled only when the state changes, and a window
    // that opens with the same value would otherwise keep the enabling of its last showing.
    CbAutoBredeClick();
    eDbPath->setText(state.databaseFolder);
    cbFlerBruger->setChecked(state.multiUser);
    cbAutoRefresh->setChecked(state.autoRefresh);
    // Same reason as above for the live-update box.
    cbFlerBrugerClick();
    cbDragEdit->setChecked(state.extras.dragEdit);
    cbNowLine->setChecked(state.extras.nowLine);
    cbFindList->setChecked(state.extras.findList);
}

SettingsFormState TfrmIndstillinger::formState() const
{
    SettingsFormState state;
    // Gives -1 when no time-unit button is checked.
    state.timeUnitChoice = m_timeUnits->checkedId();
    state.startPosition = CbCalenderStart->currentIndex();
    state.stopPosition = CbCalenderStop->currentIndex();
    state.cellHeight = UpDownCellHight->value();
    state.autoWidth = CbAutoBrede->isChecked();
    state.cellWidth = UpDownCellBrede->value();
    state.zoomWidth = UpDownZoom->value();
    state.multiUser = cbFlerBruger->isChecked();
    state.autoRefresh = cbAutoRefresh->isChecked();
    state.extras = { cbDragEdit->isChecked(), cbNowLine->isChecked(), cbFindList->isChecked() };
    // Left untrimmed here; trimming for the folder comparison happens in the store step.
    state.databaseFolder = eDbPath->text();
    return state;
}

void TfrmIndstillinger::CbAutoBredeClick()
{
    // Disabling leaves the stored width and zoom values in their fields, so they come back
    // unchanged when auto width is cleared.
    const bool fixedWidths = !CbAutoBrede->isChecked();
    UpDownCellBrede->setEnabled(fixedWidths);
    UpDownZoom->setEnabled(fixedWidths);
}

void TfrmIndstillinger::cbFlerBrugerClick()
{
    // The live-update box is greyed out, though it keeps its check, while shared use is off.
    cbAutoRefresh->setEnabled(cbFlerBruger->isChecked());
}

void TfrmIndstillinger::FormClose()
{
    // A fresh IniFile each closing, so the write starts from the file as it is on disk now.
    IniFile file(settingsFilePath(m_programFolder));
    // Hands over the display target as well, so the stored values reach the running program in the
    // same step.
    storeSettingsForm(formState(), m_folderAtShowing, file, *m_target);
}

void TfrmIndstillinger::done(int result)
{
    // Both "&Luk" and the close box end here; a failed closing keeps the window open.
    if (!Messages::guarded([this] { FormClose(); }))
        return;
    // Reached only when storing succeeded; otherwise the early return keeps the dialog open with
    // the user's edits.
    QDialog::done(result);
}
