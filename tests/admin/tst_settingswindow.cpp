/*
 * Qt Test cases that build a SettingsWindow over a temporary program folder, check its controls'
 * names, kinds, captions, sizes and ranges, then show it, change controls by clicks and keys, and
 * close it. After each closing they check three things: the ini file as read back through IniFile,
 * the form states handed to the apply step, and the message texts captured by MessageRecorder.
 * Fixture wires all of this for one test, attaching the apply recorder in its constructor, before
 * any showing. Each showing reads the file again, and each closing first writes the file and then
 * calls the apply step.
 */
#include "admin/settingswindow.h"
#include "platform/errors.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/questionanswers.h"
#include "testsupport/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

// Finds a descendant by object name through findChild, so a control of the right name but another
// type also yields null. The warning names it before the caller's check fails.
template<typename T> T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Records what each closing hands on; with `refusal` set, the next one throws it instead, as
// the main window does when the grid cannot take the choices.
struct AppliedChoices
{
    // One entry per apply call that did not throw, in call order.
    QList<SettingsFormState> choices;
    QString refusal;

    // The lambda keeps `this`, so the recorder has to outlive the window; both Fixture and the
    // unwritable-file test declare it before the window.
    void attach(SettingsWindow &window)
    {
        window.setApplyStep([this](const SettingsFormState &stored) {
            // std::exchange empties `refusal` while throwing, so only the next closing fails and a
            // later one records normally.
            if (!refusal.isEmpty())
                throw MirvoError(std::exchange(refusal, QString()));
            choices.append(stored);
        });
    }
};

// The window over a program folder of its own.
struct Fixture
{
    // Attaching in the constructor means even the first closing in a test is recorded.
    Fixture() { applied.attach(window); }

    // Declared before `window`, so the folder exists when the window is built from its path and is
    // removed only after the window is destroyed.
    QTemporaryDir dir;
    AppliedChoices applied;
    MessageRecorder messages;
    SettingsWindow window { dir.path() };

    QString iniPath() const { return settingsFilePath(dir.path()); }
    // Reads with "-" as the fallback, so a key that closing never wrote reads "-", as the Extra
    // checks rely on.
    QString value(QLatin1StringView section, QLatin1StringView key) const
    {
        return IniFile(iniPath()).readString(section, key, QStringLiteral("-"));
    }
    // The window's choices as a file without keys shows them, in this folder.
    SettingsFormState shownDefaults() const
    {
        SettingsFormState state;
        // With no DB Path key the window shows the program folder with a trailing slash, as
        // showsTheDefaults checks on eDbPath.
        state.databaseFolder = dir.path() + QLatin1Char('/');
        return state;
    }
    // BitBtn1 is the "&Luk" button.
    void pressClose() { QTest::mouseClick(control<QPushButton>(window, "BitBtn1"), Qt::LeftButton); }
};

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // One row per control: object name, exact class name and caption.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("rTidsEnheder") << "rTidsEnheder"
                                      << "QGroupBox"
                                      << "Tidsenhed";
        QTest::newRow("rTidsEnheder5") << "rTidsEnheder5"
                                       << "QRadioButton"
                                       << "5 Min.";
        QTest::newRow("rTidsEnheder10") << "rTidsEnheder10"
                                        << "QRadioButton"
                                        << "10 Min.";
        QTest::newRow("rTidsEnheder15") << "rTidsEnheder15"
                                        << "QRadioButton"
                                        << "15 Min.";
        QTest::newRow("rTidsEnheder30") << "rTidsEnheder30"
                                        << "QRadioButton"
                                        << "30 Min.";
        QTest::newRow("GroupBox1") << "GroupBox1"
                                   << "QGroupBox"
                                   << "Kalender start / stop";
        QTest::newRow("Label1") << "Label1"
                                << "QLabel"
                                << "Start klokken";
        QTest::newRow("Label2") << "Label2"
                                << "QLabel"
                                << "Slut klokken";
        QTest::newRow("GroupBox2") << "GroupBox2"
                                   << "QGroupBox"
                                   << "Højde og brede på celler";
        QTest::newRow("Label3") << "Label3"
                                << "QLabel"
                                << "Højde på celler";
        QTest::newRow("CbAutoBrede") << "CbAutoBrede"
                                     << "QCheckBox"
                                     << "Auto brede";
        QTest::newRow("Label4") << "Label4"
                                << "QLabel"
                                << "Bredde";
        QTest::newRow("Label5") << "Label5"
                                << "QLabel"
                                << "Zoom bredde";
        QTest::newRow("cbFlerBruger") << "cbFlerBruger"
                                      << "QCheckBox"
                                      << "Flerebruger";
        QTest::newRow("cbAutoRefresh") << "cbAutoRefresh"
                                       << "QCheckBox"
                                       << "Opdater automatisk";
        QTest::newRow("gbExtra") << "gbExtra"
                                 << "QGroupBox"
                                 << "Ekstra";
        QTest::newRow("cbDragEdit") << "cbDragEdit"
                                    << "QCheckBox"
                                    << "Flyt og ændr aftaler med musen, fortryd med Ctrl+Z";
        QTest::newRow("cbNowLine") << "cbNowLine"
                                   << "QCheckBox"
                                   << "Vis klokken nu og en knap til i dag";
        QTest::newRow("cbFindList") << "cbFindList"
                                    << "QCheckBox"
                                    << "Søgning i aftalelisten";
        QTest::newRow("cbRepeat") << "cbRepeat"
                                  << "QCheckBox"
                                  << "Gentagne aftaler: hver uge, hver måned, med undtagelser";
        QTest::newRow("cbCustomers") << "cbCustomers"
                                     << "QCheckBox"
                                     << "Kunder, ydelser og status";
        QTest::newRow("cbWarnings") << "cbWarnings"
                                    << "QCheckBox"
                                    << "Advarsler før en aftale gemmes";
        QTest::newRow("Label6") << "Label6"
                                << "QLabel"
                                << "Sti til database";
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "QPushButton"
                                 << "&Luk";
    }
    // className() must match exactly, so a subclass of the expected widget fails. Group boxes are
    // checked by title, labels by text, and buttons, check boxes and radio buttons through their
    // "text" property.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        Fixture f;
        QWidget *w = control<QWidget>(f.window, name);
        QVERIFY(w);
        QCOMPARE(w->metaObject()->className(), kind);
        if (auto *box = qobject_cast<QGroupBox *>(w))
            QCOMPARE(box->title(), text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), text);
        else
            QCOMPARE(w->property("text").toString(), text);
    }

    void windowAndFields()
    {
        Fixture f;
        QCOMPARE(f.window.objectName(), QStringLiteral("frmIndstillinger"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Indstillinger"));
        // The plain window is 442 x 255; the group of seven opt-in features adds 150 below it.
        QCOMPARE(f.window.size(), QSize(442, 255 + 150));
        // Equal minimum and maximum keep the window at a fixed size.
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
        QCOMPARE(control<QLineEdit>(f.window, "eDbPath")->width(), 306);
        QVERIFY(!control<QLineEdit>(f.window, "eDbPath")->isReadOnly());
        for (const char *list : { "CbCalenderStart", "CbCalenderStop" })
            QVERIFY(!control<QComboBox>(f.window, list)->isEditable());
        // Right-to-left puts the box to the right of the caption, which is why
        // autoWidthSwitchesTheWidthFields clicks near the right edge.
        for (const char *box : { "CbAutoBrede", "cbFlerBruger", "cbAutoRefresh" })
            QCOMPARE(control<QCheckBox>(f.window, box)->layoutDirection(), Qt::RightToLeft);

        // Each spin box holds its value field as a child; the field is read-only and
        // right-aligned, so the value changes only through the arrows.
        const std::tuple<const char *, const char *, int, int> numbers[]
            = { { "UpDownCellHight", "eCelleHojde", 11, 99 }, { "UpDownCellBrede", "eCelleBrede", 50, 500 },
                  { "UpDownZoom", "eZommWidth", 60, 1000 } };
        for (const auto &[arrows, field, minimum, maximum] : numbers) {
            auto *spin = control<QSpinBox>(f.window, arrows);
            QCOMPARE(spin->minimum(), minimum);
            QCOMPARE(spin->maximum(), maximum);
            auto *edit = control<QLineEdit>(f.window, field);
            QCOMPARE(edit->parent(), spin);
            QVERIFY(edit->isReadOnly());
            QVERIFY(edit->alignment() & Qt::AlignRight);
        }
    }

    // No ini file exists here, so every value shown is a built-in default.
    void showsTheDefaults()
    {
        Fixture f;
        f.window.show();
        QVERIFY(control<QRadioButton>(f.window, "rTidsEnheder30")->isChecked());
        // 48 entries are half-hour steps over a day: index i shows i × 30 minutes, so index 47 is
        // "23:30" and 16 would be "08:00".
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStart")->count(), 48);
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStart")->currentText(), QStringLiteral("08:00"));
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStop")->currentText(), QStringLiteral("23:30"));
        QCOMPARE(control<QLineEdit>(f.window, "eCelleHojde")->text(), QStringLiteral("24"));
        QVERIFY(control<QCheckBox>(f.window, "CbAutoBrede")->isChecked());
        for (const char *name : { "eCelleBrede", "UpDownCellBrede", "eZommWidth", "UpDownZoom" })
            QVERIFY2(!control<QWidget>(f.window, name)->isEnabled(), name);
        QCOMPARE(control<QLineEdit>(f.window, "eCelleBrede")->text(), QStringLiteral("50"));
        QCOMPARE(control<QLineEdit>(f.window, "eZommWidth")->text(), QStringLiteral("60"));
        QVERIFY(!control<QCheckBox>(f.window, "cbFlerBruger")->isChecked());
        // The width fields above stay disabled because auto width is on, yet still show their
        // defaults 50 and 60.
        QCOMPARE(control<QLineEdit>(f.window, "eDbPath")->text(), f.dir.path() + QLatin1Char('/'));

        f.pressClose();
        QVERIFY(f.window.isHidden());
        using namespace SettingsKeys;
        // Closing writes these defaults into the file even though none were read from it.
        QCOMPARE(f.value(sectionOptions, displayUnit), QStringLiteral("30"));
        QCOMPARE(f.value(sectionDiverse, zoom), QStringLiteral("60"));
        QCOMPARE(f.value(sectionDb, path), f.dir.path() + QLatin1Char('/'));
        QCOMPARE(f.applied.choices, QList<SettingsFormState> { f.shownDefaults() });
        QCOMPARE(f.messages.texts(), QStringList());
    }

    // The file is rewritten between showings, and the second showing reflects the new values, so
    // reading happens at show time and not only at construction.
    void eachShowingReadsTheFileAnew()
    {
        Fixture f;
        writeFile(f.iniPath(), "[Options]\nDisplayUnit=10\n[ActiveTime]\nStart=50\n");
        f.window.show();
        QVERIFY(control<QRadioButton>(f.window, "rTidsEnheder10")->isChecked());
        // Start=50 lies past the 48 entries, so no entry is selected rather than a clamped one.
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStart")->currentIndex(), -1);
        // This closing writes the file too; the writeFile below then replaces it before the next
        // showing.
        f.window.close();
        writeFile(f.iniPath(), "[Options]\nDisplayUnit=5\n[ActiveTime]\nStart=2\n");
        f.window.show();
        QVERIFY(control<QRadioButton>(f.window, "rTidsEnheder5")->isChecked());
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStart")->currentText(), QStringLiteral("01:00"));
        // Still 48, so showing again does not add the hours to the list a second time.
        QCOMPARE(control<QComboBox>(f.window, "CbCalenderStart")->count(), 48);
    }

    // Auto width off in the file enables both width spin boxes; ticking it disables them without
    // resetting their values.
    void autoWidthSwitchesTheWidthFields()
    {
        Fixture f;
        writeFile(f.iniPath(), "[Diverse]\nAutoBrede=0\nCellBrede=120\nZoom=300\n");
        f.window.show();
        auto *autoWidth = control<QCheckBox>(f.window, "CbAutoBrede");
        auto *width = control<QSpinBox>(f.window, "UpDownCellBrede");
        auto *zoomWidth = control<QSpinBox>(f.window, "UpDownZoom");
        QVERIFY(width->isEnabled() && zoomWidth->isEnabled());

        // Clicks 8 pixels from the right edge, where the right-to-left layout draws the box.
        QTest::mouseClick(
            autoWidth, Qt::LeftButton, {}, QPoint(autoWidth->width() - 8, autoWidth->height() / 2));
        QVERIFY(autoWidth->isChecked());
        QVERIFY(!width->isEnabled() && !zoomWidth->isEnabled());
        QCOMPARE(width->value(), 120); // the values stay
        autoWidth->click();
        QVERIFY(width->isEnabled() && zoomWidth->isEnabled());

        f.pressClose();
        // Only the three width choices differ from the defaults, and the file values 120 and 300
        // reach the apply step unchanged.
        SettingsFormState fixed = f.shownDefaults();
        fixed.autoWidth = false;
        fixed.cellWidth = 120;
        fixed.zoomWidth = 300;
        QCOMPARE(f.applied.choices.last(), fixed);

        // The second closing goes through the close box; only autoWidth flips, and the stored
        // width stays 120.
        f.window.show();
        autoWidth->click();
        f.window.close();
        SettingsFormState automatic = fixed;
        automatic.autoWidth = true;
        QCOMPARE(f.applied.choices.last(), automatic);
        QCOMPARE(f.value(SettingsKeys::sectionDiverse, SettingsKeys::cellWidth), QStringLiteral("120"));
    }

    // The live-update box is enabled only while shared use is ticked, both on showing and when
    // shared use is clicked.
    void liveUpdatesBoxFollowsSharedUse()
    {
        // GIVEN shared use off and no AutoRefresh key
        Fixture f;
        f.window.show();
        auto *shared = control<QCheckBox>(f.window, "cbFlerBruger");
        auto *live = control<QCheckBox>(f.window, "cbAutoRefresh");
        // THEN the live-update box shows on (the key's default) but cannot be changed
        QVERIFY(live->isChecked());
        QVERIFY(!live->isEnabled());
        // WHEN shared use is ticked, it can; clearing the live box and closing turns it off
        shared->click();
        QVERIFY(live->isEnabled());
        live->click();
        f.pressClose();
        // Clearing the box writes "0" rather than leaving the key out, and a single closing gives
        // a single apply.
        QCOMPARE(f.value(SettingsKeys::sectionDiverse, SettingsKeys::autoRefresh), QStringLiteral("0"));
        QCOMPARE(f.applied.choices.size(), 1);
        QVERIFY(f.applied.choices.last().multiUser);
        QVERIFY(!f.applied.choices.last().autoRefresh);
        // AND the next showing reads it back, enabled since shared use is on
        f.window.show();
        QVERIFY(!live->isChecked());
        QVERIFY(live->isEnabled());
        shared->click();
        QVERIFY(!live->isEnabled());
        f.window.close();
    }

    // ExtraFeatures braces list drag editing, now line and find list in that order, as the
    // comparison after two ticks shows.
    void extraFeaturesAreOffUntilTicked()
    {
        // GIVEN a file without the section Extra
        Fixture f;
        f.window.show();
        auto *drag = control<QCheckBox>(f.window, "cbDragEdit");
        auto *now = control<QCheckBox>(f.window, "cbNowLine");
        auto *find = control<QCheckBox>(f.window, "cbFindList");
        // THEN every box shows off, and closing untouched writes no such key
        QVERIFY(!drag->isChecked() && !now->isChecked() && !find->isChecked());
        f.pressClose();
        // An untouched box with no key in the file leaves the key absent.
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::dragEdit), QStringLiteral("-"));
        QCOMPARE(f.applied.choices.last().extras, ExtraFeatures {});
        // WHEN two are ticked, they are stored and take effect at once
        f.window.show();
        drag->click();
        find->click();
        f.pressClose();
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::dragEdit), QStringLiteral("1"));
        // The now-line key stays absent while the two ticked ones read "1".
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::nowLine), QStringLiteral("-"));
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::findList), QStringLiteral("1"));
        QCOMPARE(f.applied.choices.last().extras, (ExtraFeatures { true, false, true }));
        // AND the next showing reads them back
        f.window.show();
        QVERIFY(drag->isChecked() && !now->isChecked() && find->isChecked());
        f.window.close();
    }

    // Ticking another box must not clear a repeat setting read from the file.
    void repeatingBookingsStayOnWhenClosed()
    {
        // GIVEN repeating bookings turned on in the file
        Fixture f;
        writeFile(f.iniPath(), "[Extra]\nRepeat=1\n");
        f.window.show();
        QVERIFY(control<QCheckBox>(f.window, "cbRepeat")->isChecked());
        // WHEN the window closes after another box is ticked
        control<QCheckBox>(f.window, "cbNowLine")->click();
        f.pressClose();
        // THEN they stay on, in the file and in the program
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::repeat), QStringLiteral("1"));
        QCOMPARE(f.applied.choices.size(), 1);
        QVERIFY(f.applied.choices.last().extras.repeat && f.applied.choices.last().extras.nowLine);
    }

    // Unlike the untouched boxes, a repeat key once written as "1" is rewritten as "0" when
    // unticked.
    void repeatBoxTurnsRepeatingBookingsOnAndOff()
    {
        // GIVEN a file without the section Extra
        Fixture f;
        f.window.show();
        auto *repeat = control<QCheckBox>(f.window, "cbRepeat");
        QVERIFY(!repeat->isChecked());
        // WHEN the box is ticked, THEN the file and the program have them on
        repeat->click();
        f.pressClose();
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::repeat), QStringLiteral("1"));
        QVERIFY(f.applied.choices.last().extras.repeat);
        // AND unticked again, off
        f.window.show();
        repeat->click();
        f.pressClose();
        QCOMPARE(f.value(SettingsKeys::sectionExtra, SettingsKeys::repeat), QStringLiteral("0"));
        QVERIFY(!f.applied.choices.last().extras.repeat);
    }

    // Starting at 98 with range 11 to 99, Up gives 99, Up again stays at the top, and PageDown
    // steps one, to 98. Down gives 97, and typed digits and Backspace in either widget leave 97.
    void numbersChangeOnlyByTheArrowsOneAtATime()
    {
        Fixture f;
        writeFile(f.iniPath(), "[Diverse]\nCellHight=98\n");
        f.window.show();
        auto *height = control<QSpinBox>(f.window, "UpDownCellHight");
        auto *field = control<QLineEdit>(f.window, "eCelleHojde");
        height->setFocus();
        QTest::keyClick(height, Qt::Key_Up);
        QCOMPARE(field->text(), QStringLiteral("99"));
        QTest::keyClick(height, Qt::Key_Up); // at the top of the range
        QCOMPARE(height->value(), 99);
        QTest::keyClick(height, Qt::Key_PageDown);
        QCOMPARE(height->value(), 98);
        QTest::keyClick(height, Qt::Key_Down);
        QCOMPARE(height->value(), 97);
        QTest::keyClicks(height, "5");
        QTest::keyClicks(field, "5");
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("97"));

        f.window.close();
        QCOMPARE(f.value(SettingsKeys::sectionDiverse, SettingsKeys::cellHeight), QStringLiteral("97"));
        QCOMPARE(f.applied.choices.last().cellHeight, 97);
    }

    // Both ways of closing must produce the same single apply and the same file.
    void closingByButtonOrCloseBoxAppliesTheChoices_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("&Luk") << false;
        QTest::newRow("close box") << true;
    }
    void closingByButtonOrCloseBoxAppliesTheChoices()
    {
        QFETCH(bool, closeBox);
        Fixture f;
        f.window.show();
        control<QRadioButton>(f.window, "rTidsEnheder15")->click();
        control<QComboBox>(f.window, "CbCalenderStart")->setCurrentIndex(14);
        control<QComboBox>(f.window, "CbCalenderStop")->setCurrentIndex(36);
        control<QCheckBox>(f.window, "cbFlerBruger")->click();
        if (closeBox)
            f.window.close();
        else
            f.pressClose();
        QVERIFY(f.window.isHidden());
        SettingsFormState chosen = f.shownDefaults();
        // 15 Min is the third of the four time units (5, 10, 15, 30), hence choice 2, written to
        // the file as "15". Start index 14 and stop index 36 are stored as positions, not clock
        // times.
        chosen.timeUnitChoice = 2;
        chosen.startPosition = 14;
        chosen.stopPosition = 36;
        chosen.multiUser = true;
        QCOMPARE(f.applied.choices, QList<SettingsFormState> { chosen });
        using namespace SettingsKeys;
        QCOMPARE(f.value(sectionOptions, displayUnit), QStringLiteral("15"));
        QCOMPARE(f.value(sectionActiveTime, start), QStringLiteral("14"));
        QCOMPARE(f.value(sectionActiveTime, stop), QStringLiteral("36"));
        QCOMPARE(f.value(sectionDiverse, multiUser), QStringLiteral("1"));
    }

    // The restart message compares the folder at closing with the one shown at showing, not with
    // each edit in between.
    void restartMessageComparesWithTheFolderShown()
    {
        Fixture f;
        writeFile(f.iniPath(), "[DB]\nPath=/srv/planner/\n");
        f.window.show();
        auto *folder = control<QLineEdit>(f.window, "eDbPath");
        folder->selectAll();
        QTest::keyClicks(folder, "/srv/other/");
        folder->selectAll();
        QTest::keyClicks(folder, "/srv/planner/");
        // Typed away and back to the shown folder, so no message.
        f.window.close();
        QCOMPARE(f.messages.texts(), QStringList()); // changed and changed back

        f.window.show();
        // A different folder gives the restart message once and is written to the file.
        folder->setText(QStringLiteral("/srv/other/"));
        f.window.close();
        QCOMPARE(f.messages.texts(), QStringList { "Genstart program !" });
        QCOMPARE(f.value(SettingsKeys::sectionDb, SettingsKeys::path), QStringLiteral("/srv/other/"));
    }

    // Columns: how the window is closed, the answers given to each write question in turn, whether
    // the file becomes writable after the first question, and how many closing attempts are made.
    void anUnwritableFileLetsTheUserOut_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("writableOnTheSecondTry");
        QTest::addColumn<int>("tries");
        QTest::newRow("&Luk, try again, then close without saving")
            << "&Luk" << QStringList { "tryAgain", "closeWithoutSaving" } << false << 2;
        QTest::newRow("Escape, then Escape on the question")
            << "Escape" << QStringList { "Escape" } << false << 1;
        QTest::newRow("close box, then the question's close box")
            << "close box" << QStringList { "close box" } << false << 1;
        QTest::newRow("a try once the file can be written stores")
            << "&Luk" << QStringList { "tryAgain" } << true << 2;
    }
    // Every attempt shows the restart message because the folder changed; a failed write leaves
    // the apply step uncalled.
    void anUnwritableFileLetsTheUserOut()
    {
        QFETCH(QString, closing);
        QFETCH(QStringList, answers);
        QFETCH(bool, writableOnTheSecondTry);
        QFETCH(int, tries);
        // GIVEN a program folder inside a regular file, where no file can be written by anyone
        QTemporaryDir dir;
        // A regular file named "plain" makes "plain/program" impossible to create, so the settings
        // file cannot be written.
        writeFile(dir.filePath("plain"), "not a folder");
        const QString programFolder = dir.filePath("plain/program");
        AppliedChoices applied;
        MessageRecorder messages;
        SettingsWindow window(programFolder);
        applied.attach(window);
        window.show();
        control<QLineEdit>(window, "eDbPath")->setText(QStringLiteral("/srv/other/"));
        // The expected question text uses the platform's native separators.
        const QString unable = QStringLiteral("Unable to write to ")
            + QDir::toNativeSeparators(settingsFilePath(programFolder));

        // WHEN the window is closed and the question answered
        const QStringList asked = answerQuestions(
            QStringLiteral("SettingsWriteQuestion"), answers,
            [&] {
                if (closing == QLatin1String("&Luk"))
                    QTest::mouseClick(control<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
                else if (closing == QLatin1String("Escape"))
                    QTest::keyClick(&window, Qt::Key_Escape);
                else
                    window.close();
            },
            [&](int question) {
                // Question 0 is the first; swapping the file for a real folder here lets the
                // "tryAgain" answer succeed on the second attempt, so only one question is asked.
                if (question == 0 && writableOnTheSecondTry) {
                    QVERIFY(QFile::remove(dir.filePath("plain")));
                    QVERIFY(QDir().mkpath(programFolder));
                }
            });

        // THEN the message is asked once per try, each try starting the closing over, and the
        // window is closed
        QCOMPARE(asked, QStringList(writableOnTheSecondTry ? 1 : tries, unable));
        // One restart message per attempt, including the attempt that then succeeds.
        QCOMPARE(messages.texts(), QStringList(tries, QStringLiteral("Genstart program !")));
        QVERIFY(window.isHidden());
        if (writableOnTheSecondTry) {
            QCOMPARE(IniFile(settingsFilePath(programFolder))
                         .readString(SettingsKeys::sectionDb, SettingsKeys::path, QString()),
                QStringLiteral("/srv/other/"));
            QCOMPARE(applied.choices.size(), 1);
            QCOMPARE(applied.choices.last().databaseFolder, QStringLiteral("/srv/other/"));
        } else {
            QCOMPARE(applied.choices, QList<SettingsFormState>());
            // Closing without saving leaves no settings file and no applied choices.
            QVERIFY(!QFile::exists(settingsFilePath(programFolder)));
        }
    }

    // Button captions of the write question come from the text lookup set on the window.
    void theWriteQuestionSpeaksTheInterfaceLanguage()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), "not a folder");
        MessageRecorder messages;
        SettingsWindow window(dir.filePath("plain/program"));
        // The lookup maps 121 to the try-again caption and 122 to the close-without-saving
        // caption, as the compared order shows.
        const QHash<int, QString> swedish { { 121, "Försök &igen" }, { 122, "S&täng utan att spara" } };
        window.setTextLookup([&](int number) { return swedish.value(number); });
        window.show();
        QStringList captions;
        answerQuestions(
            QStringLiteral("SettingsWriteQuestion"), { "closeWithoutSaving" }, [&] { window.close(); },
            [&](int) {
                // While the question is open it is the active modal widget, so its buttons are
                // read by object name.
                for (const char *name : { "tryAgain", "closeWithoutSaving" })
                    captions.append(
                        QApplication::activeModalWidget()->findChild<QPushButton *>(name)->text());
            });
        QCOMPARE(captions, (QStringList { "Försök &igen", "S&täng utan att spara" }));
        QVERIFY(window.isHidden());
    }

    // The file is written before the apply step runs, so a refusal leaves the file updated but the
    // window open.
    void aRefusingGridKeepsTheWindowOpen()
    {
        // GIVEN a program that cannot take the choices once
        Fixture f;
        f.applied.refusal = QStringLiteral("cannot lay out the grid");
        f.window.show();
        control<QRadioButton>(f.window, "rTidsEnheder15")->click();
        // WHEN the window is closed, THEN the error shows and the window stays open, the file
        // written to its last key
        f.window.close();
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.messages.texts(), QStringList { "cannot lay out the grid" });
        // Later keys such as the DB path are written too, so the whole file is stored before the
        // apply throws.
        QCOMPARE(f.value(SettingsKeys::sectionOptions, SettingsKeys::displayUnit), QStringLiteral("15"));
        QCOMPARE(f.value(SettingsKeys::sectionDb, SettingsKeys::path), f.dir.path() + QLatin1Char('/'));
        QCOMPARE(f.applied.choices, QList<SettingsFormState>());

        // AND closed again, the choices go through and the window closes
        f.window.close();
        // The refusal was cleared by the first throw, so this closing applies choice 2 and hides
        // the window.
        QVERIFY(f.window.isHidden());
        QCOMPARE(f.applied.choices.size(), 1);
        QCOMPARE(f.applied.choices.last().timeUnitChoice, 2);
    }
};

// Q_OBJECT in this source file needs the moc output included below it.
QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
