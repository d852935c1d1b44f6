/*
 * Drives the main window and its resource register through actions and button clicks, then checks
 * the database tables and the planner view. Planner builds the fixture: a test database whose
 * resources run from System (0) to count-1, with one half-hour appointment each on a fixed Monday,
 * and a main window opened and shown on it. Once the register is open, the trigger call does not
 * return until it closes. So inRegister queues the test's steps on a zero-delay timer before
 * triggering the menu action, and the steps finish by clicking BitBtn1. Results are read back
 * through SQL, ticked actions and the grid model's view.
 */
#include "admin/resourceregisterwindow.h"
#include "app/mainwindow.h"
#include "data/appointment.h"
#include "data/appointmentstore.h"
#include "data/resourcelistmodel.h"
#include "data/resourcestore.h"
#include "schedule/plannergrid.h"
#include "schedule/plannerview.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// A fixed date, also passed to testEnvironment, keeps the window's day and the appointments' day
// the same.
const QDate monday(2024, 1, 15);

// GIVEN a main window on a database with the resources System, R1 .. R(count-1), each with one
// appointment on Monday at 9 + its number o'clock.
struct Planner
{
    TestDatabase db;
    Connection connection;
    std::unique_ptr<MainWindow> window;

    explicit Planner(int count)
    {
        db.open(connection);
        ResourceStore resources(connection.database());
        AppointmentStore appointments(connection.database());
        // n = 0 is System, which the database already holds, so only 1 .. count-1 are inserted.
        // Appointment n starts at 9+n o'clock and lasts 1800 s on resource n: count 3 gives
        // bookings at 09:00, 10:00 and 11:00 on resources 0, 1 and 2.
        for (int n = 0; n < count; ++n) {
            if (n > 0)
                resources.insertResource(QStringLiteral("R%1").arg(n));
            Appointment a;
            a.start = QDateTime(monday, QTime(9 + n, 0));
            a.end = a.start.addSecs(1800);
            a.heading = QStringLiteral("of %1").arg(n);
            a.resource = n;
            appointments.save(std::nullopt, a);
        }
        const Environment e = testEnvironment(db.folder(), monday);
        window = std::make_unique<MainWindow>(e);
        // Child windows are made and the window shown only when the database opens, so a failed
        // open leaves it hidden, which deletionFitsTheView checks through isVisible.
        if (window->openDatabase()) {
            window->createWindows();
            window->show();
        }
    }

    // Triggering the QAction runs what choosing the menu entry runs, without the menu being shown.
    void click(const char *action) { window->findChild<QAction *>(QLatin1String(action))->trigger(); }
    bool ticked(const QString &action) const { return window->findChild<QAction *>(action)->isChecked(); }

    // Opens the resource register and does `inside` with it before closing it.
    void inRegister(const std::function<void(QDialog *)> &inside)
    {
        // The timer fires inside the register's event loop, after click below has opened it, so
        // the dialog is looked up only then.
        QTimer::singleShot(0, window.get(), [this, inside] {
            auto *reg = window->findChild<QDialog *>(QStringLiteral("frmRessourcer"));
            inside(reg);
            reg->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        click("Kartotek1");
    }

    static void deleteResource(QDialog *reg, int resourceNumber)
    {
        auto *list = reg->findChild<QTableView *>(QStringLiteral("wwDBGrid2"));
        auto *model = qobject_cast<ResourceListModel *>(list->model());
        // The row is found from the resource number, not from a row index, so the test does not
        // depend on the list's order; HTMLButton1 then acts on that selected row.
        list->selectRow(model->rowOfResourceNumber(resourceNumber));
        reg->findChild<QPushButton *>(QStringLiteral("HTMLButton1"))->click();
    }

    // Collects the first column of every result row as ints; the caller's ORDER BY fixes the order
    // that is compared.
    QList<int> column(const QString &sql)
    {
        QList<int> values;
        QSqlQuery q(connection.database());
        q.exec(sql);
        while (q.next())
            values.append(q.value(0).toInt());
        return values;
    }
};

} // namespace

class TestResourceFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MIRVO_REQUIRE_TEST_ENGINE(); }

    void deletionFitsTheView_data()
    {
        // Mode and resourceTick give the view the window must end in, shownResources its resource
        // count, and controlsEnabled whether the resource picker stays enabled.
        QTest::addColumn<int>("resources");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("resourceTick");
        QTest::addColumn<int>("shownResources");
        QTest::addColumn<bool>("controlsEnabled");
        // Three shown side by side, two remain: two shown, "2 Ressource" ticked.
        QTest::newRow("three shown, two left") << 3 << QStringList { "VisRes3" } << 2
                                               << int(ViewMode::daysPerResource) << "VisRes2" << 2 << true;
        // Without resources in view, three left: the view takes the resources in.
        QTest::newRow("normal view, three left") << 4 << QStringList { "VisMode1" } << 1
                                                 << int(ViewMode::daysPerResource) << "VisRes1" << 1 << true;
        // Only System left: back to the view without resources.
        QTest::newRow("one left") << 2 << QStringList { "VisRes2" } << 1 << int(ViewMode::days) << "VisRes1"
                                  << 1 << false;
    }
    void deletionFitsTheView()
    {
        QFETCH(int, resources);
        QFETCH(QStringList, before);
        QFETCH(int, deleted);
        QFETCH(int, mode);
        QFETCH(QString, resourceTick);
        QFETCH(int, shownResources);
        QFETCH(bool, controlsEnabled);
        Planner planner(resources);
        QVERIFY(planner.window->isVisible());
        for (const QString &action : before)
            planner.click(qPrintable(action));

        // The recorder starts after setup, so only messages raised by the deletion count.
        MessageRecorder recorder;
        planner.inRegister([&](QDialog *reg) { Planner::deleteResource(reg, deleted); });

        QVERIFY(recorder.shown.isEmpty());
        // After one deletion the numbers close up to 0 .. resources-2. With 4 resources and
        // resource 1 deleted, keys 0, 1 and 2 remain, and the appointments that were on 2 and 3
        // now carry 1 and 2.
        QList<int> expected;
        for (int n = 0; n < resources - 1; ++n)
            expected.append(n);
        QCOMPARE(planner.column("SELECT MekKey FROM Res ORDER BY MekKey"), expected);
        // The deleted resource's appointment is gone; the later ones moved down with their resource.
        QCOMPARE(planner.column("SELECT MEK FROM Schedules ORDER BY STARTTIME"), expected);
        QCOMPARE(int(planner.window->grid()->model().view().mode), mode);
        QVERIFY(planner.ticked(resourceTick));
        QCOMPARE(planner.window->grid()->model().view().numberOfResources, shownResources);
        QCOMPARE(planner.window->findChild<QComboBox *>("DbMekLookUp")->isEnabled(), controlsEnabled);
    }

    void renamedSystemShowsOnceTheRegisterCloses()
    {
        Planner planner(3);
        planner.click("VisMode2");
        // The name is typed with surrounding spaces and inner quotes. The picker and group heading
        // 0 show it trimmed, with the quotes kept, once the register has closed.
        planner.inRegister([](QDialog *reg) {
            reg->findChild<QLineEdit *>(QStringLiteral("eInsertMekNavn"))
                ->setText(QStringLiteral("  Værksted \"A\" "));
            reg->findChild<QPushButton *>(QStringLiteral("HTMLButton2"))->click();
        });
        QCOMPARE(planner.window->findChild<QComboBox *>("DbMekLookUp")->currentText(),
            QStringLiteral("Værksted \"A\""));
        QCOMPARE(planner.window->grid()->model().groupHeading(0), QStringLiteral("Værksted \"A\""));
    }

    void theRegisterOpensOnThePickedResource()
    {
        Planner planner(5);
        auto *picker = planner.window->findChild<QComboBox *>("DbMekLookUp");
        picker->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so the test emits it to run the window's handler for a pick.
        emit picker->activated(3);
        // The register already exists as a child of the main window before it opens, so its
        // selection can be moved beforehand. Reading 3 then proves that opening selected the
        // picked resource.
        auto *reg = planner.window->findChild<ResourceRegisterWindow *>(QStringLiteral("frmRessourcer"));
        // The register's own selection is somewhere else before it opens.
        reg->findChild<QTableView *>(QStringLiteral("wwDBGrid2"))->selectRow(1);

        int selected = -1;
        planner.inRegister([&](QDialog *) { selected = reg->selectedResource(); });
        QCOMPARE(selected, 3);

        // Closing it picked System, so it opens on System next time.
        planner.inRegister([&](QDialog *) { selected = reg->selectedResource(); });
        QCOMPARE(selected, 0);
    }

    void closingTheRegisterPicksSystem()
    {
        Planner planner(5);
        auto *picker = planner.window->findChild<QComboBox *>("DbMekLookUp");
        picker->setCurrentIndex(3);
        emit picker->activated(3);
        QCOMPARE(planner.window->view().firstResource, 3);

        // An empty step only opens and closes the register. Closing alone must reset the picker to
        // System, narrow the view to resource 0 only, and tick VisRes1.
        planner.inRegister([](QDialog *) {});

        QCOMPARE(picker->currentText(), QStringLiteral("System"));
        QCOMPARE(planner.window->view().firstResource, 0);
        QCOMPARE(planner.window->view().lastResource, 0);
        QVERIFY(planner.ticked("VisRes1"));
    }
};

QTEST_MAIN(TestResourceFlow)
#include "tst_resourceflow.moc"
