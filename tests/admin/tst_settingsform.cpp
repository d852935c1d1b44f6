/*
 * Tests the settings window's logic without showing a window. Values are read from an ini file,
 * turned into what the window shows, written back by the closing step and then applied to the
 * running preferences. A temporary folder gives each test a fresh file, and the expected written
 * values are compared in the fixed key order that writtenValues reads. The checks cover the
 * time-unit choice mapping, how each field is clamped to its range, which keys the closing writes,
 * and when a restart message appears.
 */
#include "admin/settingsformstate.h"
#include "admin/storesettingsform.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Lets DisplayPreferences be a QTest column type, so closingWritesAndApplies_data can add it with
// addColumn and the test can fetch it with QFETCH.
Q_DECLARE_METATYPE(DisplayPreferences)

namespace {

// Marks the database folder in the expected values. The temporary folder's path changes on every
// run, so closingWritesAndApplies replaces this marker with that path plus a trailing '/'.
const QString Folder = QStringLiteral("<folder>");

// Returns an empty array when the file cannot be opened, so a file that was never written reads as
// having no content.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values the closing writes, in its order: DisplayUnit, Start, Stop, CellHight, AutoBrede,
// CellBrede, Zoom, MultiUser, AutoRefresh, Path; "-" for a key the file lacks.
QStringList writtenValues(const IniFile &file)
{
    using namespace SettingsKeys;
    // Each pair's position is the index used with replaced() on the expected lists: 0 is
    // DisplayUnit, 3 is CellHight, 8 is AutoRefresh and 9 is Path.
    const std::pair<QLatin1StringView, QLatin1StringView> keys[] = { { sectionOptions, displayUnit },
        { sectionActiveTime, start }, { sectionActiveTime, stop }, { sectionDiverse, cellHeight },
        { sectionDiverse, autoWidth }, { sectionDiverse, cellWidth }, { sectionDiverse, zoom },
        { sectionDiverse, multiUser }, { sectionDiverse, autoRefresh }, { sectionDb, path } };
    QStringList values;
    // A missing key reads as "-", which keeps it apart from a key that was written with an empty
    // value.
    for (const auto &[section, key] : keys)
        values.append(file.readString(section, key, QStringLiteral("-")));
    return values;
}

// What the program runs with before the window closes: every value unlike the window's own
// defaults, so that a value the window keeps shows as kept.
DisplayPreferences running()
{
    DisplayPreferences p;
    p.useOpeningHours = true;
    p.timeUnit = 10;
    p.provisionalStartRow = 3;
    p.provisionalStopRow = 5;
    p.cellHeight = 50;
    p.autoWidth = false;
    p.cellWidth = 200;
    p.zoomWidth = 300;
    p.multiUser = true;
    p.autoRefresh = false;
    // startSlot and provisionalStartRow hold different values (2 and 3), so a row that keeps them
    // shows which of the two fields came from where.
    p.startSlot = 2;
    p.stopSlot = 30;
    p.extras = { true, true, true };
    return p;
}

// What the program runs with after the window closed with its defaults: the window's values,
// and the opening-hours switch it has no say in.
DisplayPreferences afterDefaults()
{
    DisplayPreferences p = running();
    p.timeUnit = 30;
    p.cellHeight = 24;
    p.autoWidth = true;
    p.cellWidth = 0;
    p.zoomWidth = 0;
    p.multiUser = false;
    p.autoRefresh = true;
    // 16 and 47 are the Start and Stop that the default list writes. 47 is also the last list
    // position that shownValues accepts.
    p.startSlot = p.provisionalStartRow = 16;
    p.stopSlot = p.provisionalStopRow = 47;
    // No [Extra] keys in the file leave every opt-in feature off.
    p.extras = {};
    return p;
}

// Takes p by value, so the shared base used by other rows stays unchanged.
DisplayPreferences changed(DisplayPreferences p, const std::function<void(DisplayPreferences &)> &change)
{
    change(p);
    return p;
}

// Takes the list by value, like changed(), so replacements can be nested on one shared list
// without touching it.
QStringList replaced(QStringList list, int index, const QString &value)
{
    list[index] = value;
    return list;
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT

private slots:
    // The file's unit maps to a choice index from 0 to 3 for 5, 10, 15 and 30 minutes. Any other
    // unit, such as 20, 0 or -5, maps to index 3 and is written back as 30.
    void timeUnitChoice_data()
    {
        QTest::addColumn<int>("displayUnit");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("written");
        QTest::newRow("5") << 5 << 0 << 5;
        QTest::newRow("10") << 10 << 1 << 10;
        QTest::newRow("15") << 15 << 2 << 15;
        QTest::newRow("30") << 30 << 3 << 30;
        QTest::newRow("20, not a unit") << 20 << 3 << 30;
        QTest::newRow("0") << 0 << 3 << 30;
        QTest::newRow("-5") << -5 << 3 << 30;
    }
    void timeUnitChoice()
    {
        QFETCH(int, displayUnit);
        QFETCH(int, choice);
        QFETCH(int, written);
        // The leading :: is needed because this class's own slot named timeUnitChoice hides the
        // free function here.
        QCOMPARE(::timeUnitChoice(displayUnit), choice);
        QCOMPARE(choiceTimeUnit(choice), std::optional<int>(written));
    }

    // Only choice indices 0 to 3 give a unit. Choices outside that range give none.
    void noChoiceGivesNoTimeUnit()
    {
        QCOMPARE(choiceTimeUnit(-1), std::nullopt);
        QCOMPARE(choiceTimeUnit(4), std::nullopt);
    }

    void shownValues_data()
    {
        QTest::addColumn<int>("fileValue");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("zoom");
        // One file value for every field, shown as each field's range allows.
        QTest::newRow("-1") << -1 << -1 << 11 << 50 << 60;
        QTest::newRow("0, the file's default width") << 0 << 0 << 11 << 50 << 60;
        QTest::newRow("10, below the height") << 10 << 10 << 11 << 50 << 60;
        QTest::newRow("11, lowest height") << 11 << 11 << 11 << 50 << 60;
        QTest::newRow("47, last list position") << 47 << 47 << 47 << 50 << 60;
        QTest::newRow("48, past the list") << 48 << -1 << 48 << 50 << 60;
        QTest::newRow("50, lowest width") << 50 << -1 << 50 << 50 << 60;
        QTest::newRow("60, lowest zoom") << 60 << -1 << 60 << 60 << 60;
        QTest::newRow("99, highest height") << 99 << -1 << 99 << 99 << 99;
        QTest::newRow("100, past the height") << 100 << -1 << 99 << 100 << 100;
        QTest::newRow("500, highest width") << 500 << -1 << 99 << 500 << 500;
        QTest::newRow("501, past the width") << 501 << -1 << 99 << 500 << 501;
        QTest::newRow("1000, highest zoom") << 1000 << -1 << 99 << 500 << 1000;
        QTest::newRow("1001, past the zoom") << 1001 << -1 << 99 << 500 << 1000;
    }
    void shownValues()
    {
        QFETCH(int, fileValue);
        QFETCH(int, start);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(int, zoom);
        SettingsFormValues values;
        values.startSlot = fileValue;
        values.stopSlot = fileValue;
        values.cellHeight = fileValue;
        values.cellWidth = fileValue;
        values.zoomWidth = fileValue;
        // Start and stop are both given the same file value, so both positions are expected to be
        // equal.
        const SettingsFormState state = shownSettings(values);
        QCOMPARE(state.startPosition, start);
        QCOMPARE(state.stopPosition, start);
        QCOMPARE(state.cellHeight, height);
        QCOMPARE(state.cellWidth, width);
        QCOMPARE(state.zoomWidth, zoom);
    }

    // Shown from the file and closed without a change: what is written and what the program
    // runs with afterwards.
    void closingWritesAndApplies_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<DisplayPreferences>("applied");
        // AutoRefresh is written only when it differs from the file, where a missing key is on.
        const QStringList defaults { "30", "16", "47", "24", "1", "50", "60", "0", "-", Folder };
        const DisplayPreferences base = afterDefaults();

        // Defaults: unit 30, slots 16 and 47, height 24, auto width on, and widths 50 and 60,
        // because a file width of 0 is shown and written as each range's lowest value. Shared use
        // is off, and AutoRefresh is left unwritten.
        QTest::newRow("no file: the defaults") << QByteArray() << defaults << base;
        QTest::newRow("DisplayUnit 20 writes 30")
            << QByteArray("[Options]\nDisplayUnit=20\n") << defaults << base;
        QTest::newRow("DisplayUnit 15")
            << QByteArray("[Options]\nDisplayUnit=15\n") << replaced(defaults, 0, "15")
            << changed(base, [](auto &p) { p.timeUnit = 15; });
        // 50 is past the 0 to 47 list, so nothing is selected and -1 is written. The applied slots
        // keep the running grid's values.
        QTest::newRow("Start 50: no selection, -1, grid's start kept") << QByteArray(
            "[ActiveTime]\nStart=50\n") << replaced(defaults, 1, "-1") << changed(base, [](auto &p) {
            p.startSlot = running().startSlot;
            p.provisionalStartRow = running().provisionalStartRow;
        });
        QTest::newRow("Stop -1 stays -1") << QByteArray("[ActiveTime]\nStop=-1\n")
                                          << replaced(defaults, 2, "-1") << changed(base, [](auto &p) {
                                                 p.stopSlot = running().stopSlot;
                                                 p.provisionalStopRow = running().provisionalStopRow;
                                             });
        QTest::newRow("Start 0, the list's first")
            << QByteArray("[ActiveTime]\nStart=0\n") << replaced(defaults, 1, "0")
            << changed(base, [](auto &p) { p.startSlot = p.provisionalStartRow = 0; });
        QTest::newRow("CellHight 100 writes 99")
            << QByteArray("[Diverse]\nCellHight=100\n") << replaced(defaults, 3, "99")
            << changed(base, [](auto &p) { p.cellHeight = 99; });
        QTest::newRow("CellHight 10 writes 11")
            << QByteArray("[Diverse]\nCellHight=10\n") << replaced(defaults, 3, "11")
            << changed(base, [](auto &p) { p.cellHeight = 11; });

        // Expected preferences with auto width off and the given fixed widths. All other fields
        // come from the defaults.
        const auto fixed = [&base](int width, int zoom) {
            return changed(base, [=](auto &p) {
                p.autoWidth = false;
                p.cellWidth = width;
                p.zoomWidth = zoom;
            });
        };
        QTest::newRow("fixed widths 0 show and apply 50 and 60")
            << QByteArray("[Diverse]\nAutoBrede=0\n") << replaced(defaults, 4, "0") << fixed(50, 60);
        // The hex zoom value is read as a number and written back in decimal as 300.
        QTest::newRow("fixed widths from the file")
            << QByteArray("[Diverse]\nAutoBrede=0\nCellBrede=120\nZoom=0x12C\n")
            << replaced(replaced(replaced(defaults, 4, "0"), 5, "120"), 6, "300") << fixed(120, 300);
        QTest::newRow("widths over their ranges")
            << QByteArray("[Diverse]\nAutoBrede=0\nCellBrede=501\nZoom=1001\n")
            << replaced(replaced(replaced(defaults, 4, "0"), 5, "500"), 6, "1000") << fixed(500, 1000);
        // Any nonzero AutoBrede counts as auto, so "1" is written. The file's widths are written
        // back, yet the applied widths stay at 0, as in base.
        QTest::newRow("auto width keeps the fixed widths in the file")
            << QByteArray("[Diverse]\nAutoBrede=2\nCellBrede=120\nZoom=300\n")
            << replaced(replaced(defaults, 5, "120"), 6, "300") << base;
        const auto shared = [&base](bool autoRefresh) {
            return changed(base, [=](auto &p) {
                p.multiUser = true;
                p.autoRefresh = autoRefresh;
            });
        };
        QTest::newRow("shared use: live updates on without the key")
            << QByteArray("[Diverse]\nMultiUser=1\n") << replaced(defaults, 7, "1") << shared(true);
        QTest::newRow("shared use, live updates turned off")
            << QByteArray("[Diverse]\nMultiUser=1\nAutoRefresh=0\n")
            << replaced(replaced(defaults, 7, "1"), 8, "0") << shared(false);
        // The lower-case key is still found, and its hex zero reads as off. The value is written
        // back exactly as the file had it.
        QTest::newRow("shared use, AutoRefresh 0x0 is off")
            << QByteArray("[Diverse]\nMultiUser=1\nautorefresh=0x0\n")
            << replaced(replaced(defaults, 7, "1"), 8, "0x0") << shared(false);
        QTest::newRow("shared use, AutoRefresh 7 is on and stays as written")
            << QByteArray("[Diverse]\nMultiUser=1\nAutoRefresh=7\n")
            << replaced(replaced(defaults, 7, "1"), 8, "7") << shared(true);
        QTest::newRow("shared use, AutoRefresh not a number is on")
            << QByteArray("[Diverse]\nMultiUser=1\nAutoRefresh=yes\n")
            << replaced(replaced(defaults, 7, "1"), 8, "yes") << shared(true);
        // Without MultiUser, the applied preferences equal base, whatever AutoRefresh holds.
        QTest::newRow("AutoRefresh 1 without shared use stays off")
            << QByteArray("[Diverse]\nAutoRefresh=1\n") << replaced(defaults, 8, "1") << base;
        // The [Extra] keys only feed the applied extras. The closing does not write them, so the
        // written list stays at the defaults.
        QTest::newRow("opt-in features")
            << QByteArray("[Extra]\nDragEdit=1\nFindList=5\n") << defaults << changed(base, [](auto &p) {
                   p.extras = { true, false, true };
               });
        QTest::newRow("database folder")
            << QByteArray("[db]\npath=/srv/planner/\n") << replaced(defaults, 9, "/srv/planner/") << base;
    }
    void closingWritesAndApplies()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, written);
        QFETCH(DisplayPreferences, applied);
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // An empty ini leaves no file at all, which is the "no file" row.
        if (!ini.isEmpty())
            writeFile(path, ini);
        IniFile file(path);
        // Collects any messages shown during the test. None are expected here, because the folder
        // written is the one that was shown.
        MessageRecorder messages;

        const SettingsFormState state = shownSettings(readSettingsFormValues(file, dir.path()));
        // The shown folder is passed trimmed. A restart message would follow only if the closing
        // folder differed from it.
        storeSettingsForm(state, state.databaseFolder.trimmed(), file);

        written.replaceInStrings(Folder, dir.path() + QLatin1Char('/'));
        QCOMPARE(writtenValues(file), written);
        // Fields the window does not set come from running(), which is how the opening-hours
        // switch and unchanged slots survive.
        QCOMPARE(preferencesAfterForm(running(), state), applied);
        QCOMPARE(messages.texts(), QStringList());
    }

    // Choices the window's controls never give; the file and the program keep what they have.
    void choicesTheWindowCannotGive_data()
    {
        QTest::addColumn<int>("timeUnitChoice");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<QString>("writtenUnit");
        QTest::addColumn<QString>("writtenHeight");
        QTest::addColumn<int>("appliedUnit");
        QTest::addColumn<int>("appliedHeight");
        // An invalid unit choice writes no DisplayUnit and keeps the running unit of 10. A height
        // outside 11 to 99 writes no CellHight and keeps the running height of 50.
        QTest::newRow("no time unit chosen") << -1 << 24 << "-"
                                             << "24" << 10 << 24;
        QTest::newRow("a fifth time unit") << 4 << 24 << "-"
                                           << "24" << 10 << 24;
        QTest::newRow("height 10, under the range") << 3 << 10 << "30"
                                                    << "-" << 30 << 50;
        QTest::newRow("height 11, the range's first") << 3 << 11 << "30"
                                                      << "11" << 30 << 11;
        QTest::newRow("height 99, the range's last") << 3 << 99 << "30"
                                                     << "99" << 30 << 99;
        QTest::newRow("height 100, over the range") << 3 << 100 << "30"
                                                    << "-" << 30 << 50;
    }
    void choicesTheWindowCannotGive()
    {
        QFETCH(int, timeUnitChoice);
        QFETCH(int, cellHeight);
        QTemporaryDir dir;
        IniFile file(settingsFilePath(dir.path()));
        // Default-constructed state; only the two fields under test are set before storing.
        SettingsFormState state;
        state.timeUnitChoice = timeUnitChoice;
        state.cellHeight = cellHeight;
        storeSettingsForm(state, QString(), file);
        // QTEST compares against the current row's column with that name.
        QTEST(writtenValues(file).at(0), "writtenUnit");
        QTEST(writtenValues(file).at(3), "writtenHeight");
        const DisplayPreferences applied = preferencesAfterForm(running(), state);
        QTEST(applied.timeUnit, "appliedUnit");
        QTEST(applied.cellHeight, "appliedHeight");
    }

    void closingWithTheDefaultsWritesTheWindowsOwnKeysOnly()
    {
        QTemporaryDir dir;
        IniFile file(settingsFilePath(dir.path()));
        const SettingsFormState state = shownSettings(readSettingsFormValues(file, dir.path()));
        storeSettingsForm(state, state.databaseFolder.trimmed(), file);
        // Sections and keys in the order of their first writing.
        QStringList keys;
        // Each non-blank line contributes the text before '='. Section headers have no '=', so the
        // whole header is kept.
        for (const QString &line : QString::fromUtf8(fileContent(file.path())).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                keys.append(line.section(QLatin1Char('='), 0, 0).trimmed());
        }
        // AutoRefresh and the [Extra] keys are absent, and the database section is written as [DB]
        // with Path.
        QCOMPARE(keys,
            (QStringList { "[Options]", "DisplayUnit", "[ActiveTime]", "Start", "Stop", "[Diverse]",
                "CellHight", "AutoBrede", "CellBrede", "Zoom", "MultiUser", "[DB]", "Path" }));
    }

    // A message appears only when the trimmed closing folder differs from the shown one. An inner
    // blank or an emptied field counts as a change; blanks around the folder do not.
    void restartMessage_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("message");
        QTest::newRow("unchanged") << "/srv/planner/"
                                   << "/srv/planner/" << false;
        QTest::newRow("only blanks around it") << "/srv/planner/"
                                               << "  /srv/planner/ " << false;
        QTest::newRow("blanks removed") << " /srv/planner/  "
                                        << "/srv/planner/" << false;
        QTest::newRow("another folder") << "/srv/planner/"
                                        << "/srv/other/" << true;
        QTest::newRow("blank inside") << "/srv/planner/"
                                      << "/srv/plan ner/" << true;
        QTest::newRow("emptied") << "/srv/planner/"
                                 << "   " << true;
        QTest::newRow("empty to empty") << ""
                                        << "" << false;
    }
    void restartMessage()
    {
        QFETCH(QString, shown);
        QFETCH(QString, closing);
        QFETCH(bool, message);
        QTemporaryDir dir;
        IniFile file(settingsFilePath(dir.path()));
        MessageRecorder messages;
        SettingsFormState state;
        state.databaseFolder = closing;
        // The shown folder is trimmed here, as the window's caller does. That is why "
        // /srv/planner/  " still matches.
        storeSettingsForm(state, shown.trimmed(), file);
        QCOMPARE(messages.texts(), message ? QStringList { "Genstart program !" } : QStringList());
        // Written as typed, blanks and all.
        QVERIFY(fileContent(file.path()).contains(QStringLiteral("Path=%1\n").arg(closing).toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
