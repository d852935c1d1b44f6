/*
 * Tests the history window. Desk builds a database through AppointmentChanges and ResourceChanges
 * with a known history, adds one change made outside them, and opens the window for today. The
 * tests read the model's rows as "change | before | after" text once the background reading is
 * done, and work the filters by control name. They restore listed changes, answering conflict
 * questions where asked, and then check the stored rows. The last test grows the change log so
 * that a search runs long, and uses StallMeter to check that the window keeps answering.
 */
#include "admin/historymodel.h"
#include "admin/historywindow.h"
#include "admin/resourcechanges.h"
#include "appointments/appointmentchanges.h"
#include "data/connection.h"
#include "data/resourcelistmodel.h"
#include "platform/wallclock.h"
#include "testsupport/conflictanswer.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/stallmeter.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Every test appointment is on 15 January 2024, starts on the full hour and lasts the given
// minutes. For example, hour 10 and 30 minutes give 10:00-10:30.
Appointment appointment(const QString &subject, int resource, int hour, int minutes)
{
    Appointment a;
    a.start = wallClock(QDate(2024, 1, 15), QTime(hour, 0));
    a.end = a.start.addSecs(minutes * 60);
    a.heading = subject;
    a.colour = 15780518;
    a.resource = resource;
    return a;
}

// A database with a short history, and the window over it (Danish texts and formats):
//   resource "Lift" made (1); "Syn" made on it 08:00-09:00, renamed "Syn af bil", moved to the
//   System resource (0) at 09:00-10:00; "Olie" made on 1 at 10:00-10:30 and deleted; and last,
//   by another tool, "Syn af bil" renamed "Syn (kunde)".
struct Desk
{
    TestDatabase db;
    Connection c;
    std::unique_ptr<ResourceListModel> resourceList;
    std::unique_ptr<AppointmentChanges> appointments;
    std::unique_ptr<ResourceChanges> resources;
    std::unique_ptr<HistoryWindow> window;
    QString syn;
    QString olie;
    // Answers every conflict with Theirs, so building the history asks the user nothing.
    const ConflictQuestion noQuestion = [](StoredRow) { return ConflictChoice::Theirs; };

    // Each step becomes one history entry, and the order of the steps is the order of the list,
    // reversed.
    Desk()
    {
        db.open(c);
        QSqlDatabase database = c.database();
        appointments = std::make_unique<AppointmentChanges>(database);
        resources = std::make_unique<ResourceChanges>(database);
        resources->create(QStringLiteral("Lift"));
        // create returns the new appointment's key. The edits below need it in the record as read.
        syn = appointments->create(appointment(QStringLiteral("Syn"), 1, 8, 60));
        Appointment read = appointment(QStringLiteral("Syn"), 1, 8, 60);
        read.key = syn;
        Appointment renamed = appointment(QStringLiteral("Syn af bil"), 1, 8, 60);
        // edit compares the record as read, which carries the key, with the new one.
        appointments->edit(read, renamed, noQuestion);
        renamed.key = syn;
        // Moves the appointment one hour later (3600 s) and to resource 0 in one change.
        appointments->move(renamed, renamed.start.addSecs(3600), renamed.end.addSecs(3600), 0, noQuestion);
        olie = appointments->create(appointment(QStringLiteral("Olie"), 1, 10, 30));
        Appointment oil = appointment(QStringLiteral("Olie"), 1, 10, 30);
        oil.key = olie;
        // The key has to be in the record for remove to find the stored row.
        appointments->remove(oil, noQuestion);
        // Changes the rows straight in SQL, outside AppointmentChanges. Only "Syn af bil" is left
        // in Schedules, so only it is renamed.
        exec(database, QStringLiteral("UPDATE Schedules SET SUBJECT = 'Syn (kunde)'"));

        // The resource list is read before the window is built, so the window's resource box has
        // the resources.
        resourceList = std::make_unique<ResourceListModel>(database);
        resourceList->reopen();
        window = std::make_unique<HistoryWindow>(
            std::make_unique<HistoryModel>(database, RegionalSettings::danish(), builtInText),
            appointments.get(), resources.get(), resourceList.get(), RegionalSettings::danish(), builtInText);
        // Opens with today's date and no appointment key, so every change is listed.
        window->open(QDate::currentDate());
        window->show();
    }

    template<typename T> T *control(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    // Each row listed as "change | before | after", once the reading is done.
    QStringList listed() const
    {
        HistoryModel *model = window->model();
        // Waits up to 20 s for the background reading. If it is still running, it returns one
        // marker row, so the comparison fails with a readable message instead of comparing
        // half-read rows.
        if (!QTest::qWaitFor([model] { return !model->isReading(); }, 20000))
            return { QStringLiteral("(still reading)") };
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList columns;
            for (int column :
                { HistoryModel::ChangeColumn, HistoryModel::BeforeColumn, HistoryModel::AfterColumn })
                columns << model->data(model->index(row, column)).toString();
            rows << columns.join(QStringLiteral(" | "));
        }
        return rows;
    }

    void type(const QString &text)
    {
        auto *line = control<QLineEdit>("eFind");
        // Clears the text first so the search is only the new text. keyClicks sends each key, so
        // the search-as-you-type runs as for a user.
        line->clear();
        QTest::keyClicks(line, text);
    }

    void chooseResource(int number)
    {
        auto *box = control<QComboBox>("cbHistoryResource");
        // findData looks up the item whose data is the resource number.
        box->setCurrentIndex(box->findData(number));
        // setCurrentIndex does not emit activated, which only a user's choice does. The signal is
        // emitted by hand so the window filters.
        emit box->activated(box->currentIndex());
    }

    void highlight(int row) { control<QTableView>("gridHistory")->selectRow(row); }
    void restore() { QTest::mouseClick(control<QPushButton>("bRestore"), Qt::LeftButton); }

    // The leading :: reaches the free function, which Desk's member appointments would otherwise
    // hide.
    QStringList stored() const { return ::appointments(c.database()); }
};

// Each row is "kind | before | after". A side is "date time-time, resource: heading", and empty
// for the missing side of a creation or deletion.
const QString synCreated = QStringLiteral("Oprettet |  | 15-01-2024 08:00-09:00, 1: Syn");
const QString synRenamed
    = QStringLiteral("Ændret | 15-01-2024 08:00-09:00, 1: Syn | 15-01-2024 08:00-09:00, 1: Syn af bil");
const QString synMoved = QStringLiteral(
    "Flyttet | 15-01-2024 08:00-09:00, 1: Syn af bil | 15-01-2024 09:00-10:00, 0: Syn af bil");
const QString oilCreated = QStringLiteral("Oprettet |  | 15-01-2024 10:00-10:30, 1: Olie");
const QString oilDeleted = QStringLiteral("Slettet | 15-01-2024 10:00-10:30, 1: Olie | ");
const QString synByTool = QStringLiteral(
    "Ændret | 15-01-2024 09:00-10:00, 0: Syn af bil | 15-01-2024 09:00-10:00, 0: Syn (kunde)");
const QString liftCreated = QStringLiteral("Oprettet |  | Ressource 1: Lift");
// Resource 0, System, is listed as created before Lift, so it is the last and oldest row.
const QString systemCreated = QStringLiteral("Oprettet |  | Ressource 0: System");

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void everyChangeIsListedNewestFirstInWords()
    {
        Desk desk;
        // All eight changes are listed, newest first.
        QCOMPARE(desk.listed(),
            QStringList({ synByTool, oilDeleted, oilCreated, synMoved, synRenamed, synCreated, liftCreated,
                systemCreated }));
        QCOMPARE(desk.window->windowTitle(), QStringLiteral("Historik"));
        HistoryModel *model = desk.window->model();
        // The change made outside the program has no known workstation or user, and the window
        // shows "ukendt" for both.
        QCOMPARE(model->data(model->index(0, HistoryModel::WorkstationColumn)).toString(),
            QStringLiteral("ukendt"));
        QCOMPARE(model->data(model->index(0, HistoryModel::UserColumn)).toString(), QStringLiteral("ukendt"));
        QCOMPARE(
            model->headerData(HistoryModel::BeforeColumn, Qt::Horizontal).toString(), QStringLiteral("Før"));
        // The count label gives the number of listed rows.
        QCOMPARE(desk.control<QLabel>("lFindCount")->text(), QStringLiteral("8 ændringer"));
    }

    void theFiltersNarrowTheList_data()
    {
        QTest::addColumn<QString>("text");
        // -1 leaves the resource box alone.
        QTest::addColumn<int>("resource"); // -1: all
        // 99 leaves the date filter unchecked, so that end stays open.
        QTest::addColumn<int>("fromDays"); // the first day, from today; 99: open
        QTest::addColumn<int>("toDays"); // the last day, from today; 99: open
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("a heading, in any case")
            << "OLIE" << -1 << 99 << 99 << QStringList { oilDeleted, oilCreated };
        QTest::newRow("a resource's name") << "lift" << -1 << 99 << 99 << QStringList { liftCreated };
        // Resource 0 matches a change whose before or after is on it. The move came from 1 and
        // went to 0, so it is listed along with the later rename on 0 and System's creation.
        QTest::newRow("a resource: before or after the change")
            << "" << 0 << 99 << 99 << QStringList { synByTool, synMoved, systemCreated };
        QTest::newRow("a resource and a text")
            << "syn" << 1 << 99 << 99 << QStringList { synMoved, synRenamed, synCreated };
        QTest::newRow("nothing matches") << "xyzzy" << -1 << 99 << 99 << QStringList {};
        // The whole history is made while the test runs, so from today lists all eight, while from
        // tomorrow and up to yesterday list nothing.
        QTest::newRow("from today") << "" << -1 << 0 << 99
                                    << QStringList { synByTool, oilDeleted, oilCreated, synMoved, synRenamed,
                                           synCreated, liftCreated, systemCreated };
        QTest::newRow("from tomorrow") << "" << -1 << 1 << 99 << QStringList {};
        QTest::newRow("up to yesterday") << "" << -1 << 99 << -1 << QStringList {};
        QTest::newRow("up to today, a text")
            << "olie" << -1 << 99 << 0 << QStringList { oilDeleted, oilCreated };
    }

    void theFiltersNarrowTheList()
    {
        QFETCH(QString, text);
        QFETCH(int, resource);
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(QStringList, listed);
        Desk desk;
        const QDate today = QDate::currentDate();
        // The date is set before its box is checked, so the filter starts with the intended date.
        if (fromDays != 99) {
            desk.control<QDateEdit>("deFindFrom")->setDate(today.addDays(fromDays));
            desk.control<QCheckBox>("cbFindFrom")->setChecked(true);
        }
        if (toDays != 99) {
            desk.control<QDateEdit>("deFindTo")->setDate(today.addDays(toDays));
            desk.control<QCheckBox>("cbFindTo")->setChecked(true);
        }
        if (resource >= 0)
            desk.chooseResource(resource);
        desk.type(text);
        QCOMPARE(desk.listed(), listed);
    }

    void theAppointmentDialogsHistoryListsThatAppointmentOnly()
    {
        Desk desk;
        // Opening with the key of "Olie" lists only that appointment's two changes. Opening again
        // without a key lists all eight again.
        desk.window->open(QDate::currentDate(), desk.olie);
        QCOMPARE(desk.listed(), QStringList({ oilDeleted, oilCreated }));
        desk.window->open(QDate::currentDate());
        QCOMPARE(desk.listed().size(), 8);
    }

    void aDeletedAppointmentComesBackAndTheRestoreIsListed()
    {
        MessageRecorder recorder;
        Desk desk;
        // Waits for the reading, so row 1 is there to select.
        desk.listed();
        desk.highlight(1); // "Olie" deleted
        QVERIFY(desk.control<QPushButton>("bRestore")->isEnabled());
        desk.restore();
        // The deleted appointment is stored again as it was before the deletion, on resource 1.
        QCOMPARE(desk.stored(), QStringList({ "1:Olie", "0:Syn (kunde)" }));
        // The restore is itself a change and comes first in the new list.
        QCOMPARE(desk.listed().first(), QStringLiteral("Gendannet |  | 15-01-2024 10:00-10:30, 1: Olie"));
        QVERIFY(recorder.shown.isEmpty());
    }

    void anEarlierVersionChangedSinceComesBackWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("put back") << "mine" << QStringList { "1:Syn" };
        QTest::newRow("keep what is there") << "theirs" << QStringList { "0:Syn (kunde)" };
    }

    void anEarlierVersionChangedSinceComesBackWhenTheUserSaysSo()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, stored);
        Desk desk;
        desk.listed();
        // Row 4 is the rename. Restoring it puts back its "before" side: heading "Syn" on resource
        // 1.
        desk.highlight(4); // "Syn" renamed "Syn af bil": moved and renamed again since
        // The appointment has changed since that entry, so the restore asks question 162 first.
        // "mine" stores "1:Syn", while "theirs" leaves "0:Syn (kunde)" as it is.
        const QString question = answerQuestion(answer, [&] { desk.restore(); });
        QCOMPARE(question, builtInText(162));
        QCOMPARE(desk.stored(), stored);
    }

    void aResourceDeletionIsUndoneFromItsRecord()
    {
        MessageRecorder recorder;
        Desk desk;
        // removeRow reports one row deleted.
        QCOMPARE(desk.resources->removeRow(2), 1); // "Lift", the register's row 2
        // Opened again so the new deletion is read. It is the newest row.
        desk.window->open(QDate::currentDate());
        const QString liftDeleted = QStringLiteral("Slettet | Ressource 1: Lift | ");
        QCOMPARE(desk.listed().first(), liftDeleted);
        desk.highlight(0);
        desk.restore();
        QCOMPARE(resources(desk.c.database()), QStringList({ "0:System", "1:Lift" }));
        QCOMPARE(desk.listed().first(), QStringLiteral("Gendannet |  | Ressource 1: Lift"));
        // The window reports that resources came back, so whoever shows it can re-read its own
        // resource lists.
        QVERIFY(desk.window->resourcesRestored());
        // The window's resource box lists the restored resource again.
        QVERIFY(desk.control<QComboBox>("cbHistoryResource")->findText(QStringLiteral("1: Lift")) >= 0);

        // Once back, it is not brought back twice: the user is told so.
        desk.highlight(int(desk.listed().indexOf(liftDeleted)));
        desk.restore();
        // A second restore of the same deletion adds no second "Lift". It shows message 165
        // instead, and only once.
        QCOMPARE(resources(desk.c.database()), QStringList({ "0:System", "1:Lift" }));
        QCOMPARE(recorder.shown.size(), 1);
        QCOMPARE(recorder.shown.first().text, builtInText(165));
    }

    void onlyWhatCanComeBackIsOffered()
    {
        Desk desk;
        desk.listed();
        auto *restore = desk.control<QPushButton>("bRestore");
        // Row 6 is the creation of Lift. Undoing a resource's creation is not offered, so the
        // button is off.
        desk.highlight(6); // a resource made
        QVERIFY(!restore->isEnabled());
        // Row 5 is the creation of "Syn", which can be restored, so the button is on.
        desk.highlight(5); // an appointment made
        QVERIFY(restore->isEnabled());
    }

    // A text that matches nothing among many records is looked for a stretch at a time: the
    // window answers all the while.
    void aLongSearchNeverHoldsTheWindow()
    {
        Desk desk;
        // Copies every ChangeLog row once for each number from 1 to 6000. PostgreSQL uses
        // generate_series, SQLite a recursive count, both cross-joined with ChangeLog.
        const QString copies = desk.db.isPostgres()
            ? QStringLiteral(
                "INSERT INTO ChangeLog (TimeLocal, TimeUtc, TableName, Operation, RowKey, RowAfter) "
                "SELECT TimeLocal, TimeUtc, TableName, Operation, RowKey, RowAfter FROM ChangeLog, "
                "generate_series(1, 6000)")
            : QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                "INSERT INTO ChangeLog (TimeLocal, TimeUtc, TableName, Operation, RowKey, RowAfter) "
                "SELECT TimeLocal, TimeUtc, TableName, Operation, RowKey, RowAfter FROM ChangeLog, n");
        exec(desk.c.database(), copies);
        StallMeter meter;
        // On PostgreSQL, the meter also counts the waits of this connection's server process, so
        // time spent on the server is measured too.
        if (desk.db.isPostgres()) {
            QSqlQuery backend(desk.c.database());
            QVERIFY(backend.exec(QStringLiteral("SELECT pg_backend_pid()")) && backend.next());
            meter.alsoCountWaitsOf(backend.value(0).toLongLong());
        }
        desk.type(QStringLiteral("xyzzy"));
        // Right after typing, the model is still reading, so the search really runs in the
        // background.
        QVERIFY(desk.window->model()->isReading());
        QCOMPARE(desk.listed(), QStringList());
        meter.finish();
        // No stall of the event loop may reach 100 ms. The message gives the longest stall and the
        // longest wall-clock stretch.
        QVERIFY2(meter.longestHeldMs() < 100,
            qPrintable(
                QStringLiteral("held %1 ms (%2 ms wall)").arg(meter.longestHeldMs()).arg(meter.longestMs())));
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
