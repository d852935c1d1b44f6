/*
 * Drives the opening-hours window against a real test database and a temporary program folder. It
 * checks the window's layout, the 48 times each field offers, the switch read from and written to
 * the settings file, and what closing stores. Each test builds a Fixture, shows the window, and
 * edits fields or the table behind it. It then closes through the button or the close box. Finally
 * it compares the stored times, the settings file, recorded messages and the choices handed to the
 * apply step.
 */
#include "admin/openinghourswindow.h"
#include "data/connection.h"
#include "data/openinghoursrow.h"
#include "platform/errors.h"
#include "schedule/timelist.h"
#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/questionanswers.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

namespace {

// The fourteen time fields, two per day from Monday on, in the same order as the stored times, so
// FieldNames[i] edits stored.at(i); controls() treats index 2*day as the day's from field and
// 2*day+1 as its to field.
const QStringList FieldNames { "CbManFra", "CbManTil", "CbTirFra", "CbTirTil", "CbOnsFra", "CbOnsTil",
    "CbTorFra", "CbTorTil", "CbFreFra", "CbFreTil", "CbLorFra", "CbLorTil", "CbSonFra", "CbSonTil" };

// Looks a control up by object name and type; a miss is logged by name before the test goes on
// with a null pointer, so a renamed control is easy to spot.
template<typename T> T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Counts the rows in the Settings table, to check that closing over an empty table inserts exactly
// one.
int settingsRows(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM Settings"));
    q.next();
    return q.value(0).toInt();
}

// A database made as the program's tool makes it, a program folder and the window over both.
// Each closing's choice is recorded; with `refusal` set, the next one throws it instead, as the
// main window does when the grid cannot take it.
struct Fixture
{
    // Members are built in declaration order, so dir, database and connection already exist when
    // window's initializer calls openDatabase() and dir.path(); an empty programFolder means the
    // temporary dir.
    explicit Fixture(const QString &programFolder = {})
        : window(OpeningHoursRow(openDatabase()), programFolder.isEmpty() ? dir.path() : programFolder)
    {
        // std::exchange clears refusal while throwing it, so only the next closing fails and a
        // retry succeeds; a throwing closing is never appended to applied.
        window.setApplyStep([this](const OpeningHoursChoice &choice) {
            if (!refusal.isEmpty())
                throw MirvoError(std::exchange(refusal, QString()));
            applied.append(choice);
        });
    }

    // Opens the test database file on the fixture's connection and hands that connection's
    // database to the window's row.
    QSqlDatabase openDatabase()
    {
        connection.openSqliteFile(database.path());
        return connection.database();
    }
    // Reads the times back through a fresh OpeningHoursRow, so assertions see what the table holds
    // rather than what the fields show.
    QStringList stored() const { return OpeningHoursRow(connection.database()).readTimes(); }
    QComboBox *field(const QString &name) { return control<QComboBox>(window, name); }
    // true closes the way the title-bar close box does; false clicks the BitBtn1 button, captioned
    // "&Luk".
    void close(bool closeBox)
    {
        if (closeBox)
            window.close();
        else
            QTest::mouseClick(control<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
    }
    // The "-" default tells a missing setting apart from a written "0".
    QString useActiveTime() const
    {
        return IniFile(settingsFilePath(dir.path()))
            .readString(SettingsKeys::sectionActiveTime, SettingsKeys::useActiveTime, QStringLiteral("-"));
    }

    QTemporaryDir dir;
    TestDatabase database;
    Connection connection;
    QList<OpeningHoursChoice> applied;
    QString refusal;
    MessageRecorder messages;
    OpeningHoursWindow window;
};

} // namespace

class TestOpeningHoursWindow : public QObject
{
    Q_OBJECT

private slots:
    void controls()
    {
        Fixture f;
        QCOMPARE(f.window.objectName(), QStringLiteral("frmArbejdstider"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Åbningstider"));
        // Equal minimum and maximum size means the window cannot be resized.
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
        QCOMPARE(control<QGroupBox>(f.window, "GroupBox1")->title(), QStringLiteral("Åbnings tider"));
        // The label names stand as the window has them, including "fff" for the fifth day; the
        // three lists pair by day index.
        const QStringList days { "Label1", "Label3", "Label5", "Label7", "fff", "Label9", "Label12" };
        const QStringList captions { "Mandag", "Tirsdag", "Onsdag", "Torsdag", "Fredag", "Lørdag", "Søndag" };
        const QStringList separators { "Label2", "Label4", "Label6", "Label8", "Label10", "Label11",
            "Label13" };
        for (int day = 0; day < 7; ++day) {
            auto *dayLabel = control<QLabel>(f.window, days[day]);
            QCOMPARE(dayLabel->text(), captions[day]);
            QCOMPARE(control<QLabel>(f.window, separators[day])->text(), QStringLiteral("---"));
            QComboBox *from = f.field(FieldNames[2 * day]);
            QComboBox *to = f.field(FieldNames[2 * day + 1]);
            // One line per day: label, from, "---", to; Friday to Sunday in the right half.
            QVERIFY(dayLabel->x() < from->x() && from->x() < to->x());
            QCOMPARE(from->y(), to->y());
            // Checked both ways: days before index 4 must lie in the left half, not only the later
            // days in the right.
            QCOMPARE(from->x() > f.window.width() / 2, day >= 4);
            for (QComboBox *list : { from, to }) {
                QVERIFY(list->isEditable());
                QCOMPARE(list->width(), 81);
            }
        }
        auto *use = control<QCheckBox>(f.window, "cbUseOpenTimes");
        QCOMPARE(use->text(), QStringLiteral("Benyt åbnings tider"));
        // RightToLeft puts the box after its caption.
        QCOMPARE(use->layoutDirection(), Qt::RightToLeft);
        QVERIFY(use->y() > f.field("CbSonFra")->y() && use->x() > f.window.width() / 2);
        QCOMPARE(control<QPushButton>(f.window, "BitBtn1")->text(), QStringLiteral("&Luk"));
    }

    // Showing twice checks that each showing fills every list with exactly the entries of
    // buildTimeList(), not those appended to what the previous showing left, and that the fields
    // show the stored times.
    void everyShowingOffersTheSame48Times()
    {
        Fixture f;
        for (int showing = 0; showing < 2; ++showing) {
            f.window.show();
            for (const QString &name : FieldNames) {
                QComboBox *list = f.field(name);
                QStringList items;
                for (int i = 0; i < list->count(); ++i)
                    items.append(list->itemText(i));
                QCOMPARE(items, buildTimeList());
            }
            QCOMPARE(f.window.fieldTexts(), f.stored());
            f.close(false);
            QVERIFY(f.window.isHidden());
        }
    }

    // The lowercase row shows section and key are found regardless of case, and a value of 2 ticks
    // the box as 1 would; a value that is not a number, or no file at all, leaves it unticked.
    void showsTheSwitchFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("0") << QByteArray("[ActiveTime]\nUseActiveTime=0\n") << false;
        QTest::newRow("2") << QByteArray("[activetime]\nuseactivetime=2\n") << true;
        QTest::newRow("yes, no number") << QByteArray("[ActiveTime]\nUseActiveTime=yes\n") << false;
    }
    void showsTheSwitchFromTheFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, ticked);
        Fixture f;
        // With no bytes no file is written, so the window reads a missing settings file.
        if (!ini.isEmpty())
            writeFile(settingsFilePath(f.dir.path()), ini);
        f.window.show();
        QCOMPARE(control<QCheckBox>(f.window, "cbUseOpenTimes")->isChecked(), ticked);
    }

    void timesAreStoredAsTyped_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("&Luk") << false;
        QTest::newRow("close box") << true;
    }
    void timesAreStoredAsTyped()
    {
        QFETCH(bool, closeBox);
        Fixture f;
        f.window.show();
        // Index 17 of the list is stored as "08:30", as asserted below.
        f.field("CbManFra")->setCurrentIndex(17); // picked from the list
        QLineEdit *typed = f.field("CbManTil")->lineEdit();
        typed->selectAll();
        QTest::keyClicks(typed, "08:15");
        // The leading space survives: times are stored exactly as the field's text, without
        // checking.
        f.field("CbLorTil")->setEditText(QStringLiteral(" 9"));
        control<QCheckBox>(f.window, "cbUseOpenTimes")->setChecked(true);

        f.close(closeBox);
        QVERIFY(f.window.isHidden());
        const QStringList stored = f.stored();
        QCOMPARE(stored.at(0), QStringLiteral("08:30"));
        QCOMPARE(stored.at(1), QStringLiteral("08:15"));
        QCOMPARE(stored.at(11), QStringLiteral(" 9"));
        // Tuesday's from field was not touched and keeps the time the test database holds.
        QCOMPARE(stored.at(2), QStringLiteral("08:00"));
        // Ticking the switch writes 1 to the settings file.
        QCOMPARE(f.useActiveTime(), QStringLiteral("1"));
        QCOMPARE(f.applied, (QList<OpeningHoursChoice> { { stored, true } }));
        // Typed text adds no entries to a field's list; each still has 48.
        for (const QString &name : FieldNames)
            QCOMPARE(f.field(name)->count(), 48);
    }

    // No time was edited, so closing writes no times and the Monday value set behind the window's
    // back survives; only the switch is saved, here as 0.
    void closingWithoutChangeWritesNoRow()
    {
        Fixture f;
        writeFile(settingsFilePath(f.dir.path()), "[ActiveTime]\nUseActiveTime=1\n");
        f.window.show();
        // Another workstation stores its hours while this window is open.
        QSqlQuery q(f.connection.database());
        QVERIFY(q.exec(QStringLiteral("UPDATE Settings SET MandagFra = '07:00'")));
        // Unticking is the only change made through the window.
        control<QCheckBox>(f.window, "cbUseOpenTimes")->setChecked(false);

        f.close(false);
        QCOMPARE(f.stored().at(0), QStringLiteral("07:00"));
        QCOMPARE(f.useActiveTime(), QStringLiteral("0"));
        // The grid shades by the hours as stored, the other workstation's included.
        QCOMPARE(f.applied, (QList<OpeningHoursChoice> { { f.stored(), false } }));
    }

    // Only fields the user changed are written: Monday keeps the other workstation's 07:00 while
    // Friday's to field becomes 15:00 from list index 30.
    void anotherWorkstationsTimeInAFieldLeftAloneStays()
    {
        Fixture f;
        f.window.show();
        // Another workstation stores Monday's opening while this window is open; here Friday's
        // closing is changed.
        QSqlQuery q(f.connection.database());
        QVERIFY(q.exec(QStringLiteral("UPDATE Settings SET MandagFra = '07:00'")));
        f.field("CbFreTil")->setCurrentIndex(30);

        f.close(false);
        QCOMPARE(f.stored().at(0), QStringLiteral("07:00"));
        QCOMPARE(f.stored().at(9), QStringLiteral("15:00"));
        QCOMPARE(f.applied.last().times, f.stored());
    }

    void anEmptyTableGetsARow()
    {
        Fixture f;
        QSqlQuery q(f.connection.database());
        // With no row the fields show fourteen empty texts, and closing has to insert a row rather
        // than update one.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM Settings")));
        f.window.show();
        QCOMPARE(f.window.fieldTexts(), QStringList(14, QString()));
        f.field("CbFreTil")->setCurrentIndex(30);
        f.close(false);
        QVERIFY(f.window.isHidden());
        QCOMPARE(settingsRows(f.connection.database()), 1);
        // Only index 9 was set; the other thirteen are stored empty.
        QStringList expected(14, QString());
        expected[9] = QStringLiteral("15:00");
        QCOMPARE(f.stored(), expected);
    }

    void anUnwritableFileLetsTheUserOut_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("&Luk, try again, then close without saving")
            << false << QStringList { "tryAgain", "closeWithoutSaving" };
        QTest::newRow("close box, then Escape on the question") << true << QStringList { "Escape" };
    }
    // Answers are given in list order; "tryAgain" asks again, so the first row sees the question
    // twice, while both "closeWithoutSaving" and Escape end with the window closed and no file
    // written.
    void anUnwritableFileLetsTheUserOut()
    {
        QFETCH(bool, closeBox);
        QFETCH(QStringList, answers);
        // GIVEN a program folder inside a regular file, where no file can be written by anyone
        QTemporaryDir dir;
        // A regular file named plain means no folder can exist at plain/program, so writing the
        // settings file fails whatever the permissions.
        writeFile(dir.filePath("plain"), "not a folder");
        const QString programFolder = dir.filePath("plain/program");
        Fixture f(programFolder);
        f.window.show();
        f.field("CbSonFra")->setEditText(QStringLiteral("10:00"));
        const QString unable = QStringLiteral("Unable to write to ")
            + QDir::toNativeSeparators(settingsFilePath(programFolder));

        // WHEN the window is closed and the question answered
        const QStringList asked
            = answerQuestions(QStringLiteral("SettingsWriteQuestion"), answers, [&] { f.close(closeBox); });

        // THEN the message is asked once per try and the window is closed
        QCOMPARE(asked, QStringList(answers.size(), unable));
        QVERIFY(f.window.isHidden());
        // The failure is only asked as a question, never also shown as a message.
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(!QFile::exists(settingsFilePath(programFolder)));
        // AND the times, stored before the file failed, shade the grid with the switch unchanged
        QCOMPARE(f.stored().at(12), QStringLiteral("10:00"));
        // The choice carries no switch value because saving it failed; the times are the ones read
        // back after storing.
        QCOMPARE(f.applied, (QList<OpeningHoursChoice> { { f.stored(), std::nullopt } }));
    }

    void aRefusingGridKeepsTheWindowOpen()
    {
        Fixture f;
        // The first closing's apply step throws this text; the window must show it and stay open.
        f.refusal = QStringLiteral("cannot shade the grid");
        f.window.show();
        f.field("CbManFra")->setEditText(QStringLiteral("07:00"));
        f.close(false);
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.messages.texts(), QStringList { "cannot shade the grid" });
        // Times are stored before the apply step runs, so the refusal does not undo them.
        QCOMPARE(f.stored().at(0), QStringLiteral("07:00"));
        // refusal was cleared by the first throw, so this closing applies and hides the window.
        f.close(false);
        QVERIFY(f.window.isHidden());
        // Only the closing that succeeded is recorded, with the switch saved as false because the
        // box was never ticked.
        QCOMPARE(f.applied, (QList<OpeningHoursChoice> { { f.stored(), false } }));
    }

    // A table another program changed so that the hours cannot be read back: the times typed are
    // stored, the failure is said once, and the window closes (the grid keeps its hours).
    void hoursThatCannotBeReadBackLetTheUserOut()
    {
        Fixture f;
        QSqlQuery q(f.connection.database());
        // Only SondagTil is renamed, so the update of MandagFra can still succeed while reading
        // the times back fails.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE Settings RENAME COLUMN SondagTil TO SondagLukket")));
        f.window.show();
        // Drops whatever showing reported about the changed table, so the count below covers
        // closing alone.
        f.messages.clear();
        f.field("CbManFra")->setEditText(QStringLiteral("07:00"));
        f.close(false);
        QVERIFY(f.window.isHidden());
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY(q.exec(QStringLiteral("SELECT MandagFra FROM Settings")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("07:00"));
        // The apply step is never called when the hours cannot be read back.
        QVERIFY(f.applied.isEmpty());
    }
};

// QTEST_MAIN supplies main(), creating the application object the widgets need and running each
// private slot as a test, with each _data slot feeding rows to its test.
QTEST_MAIN(TestOpeningHoursWindow)
#include "tst_openinghourswindow.moc"
