/*
 * Tests the resource register window over a test database: its layout, how HtmlButton turns
 * captions into plain text and how names are trimmed. It also covers what the create, delete and
 * rename buttons do to the Res and Schedules tables. A Fixture opens the database and builds the
 * ResourceListModel and ResourceChanges on that connection. It puts the window over both and
 * attaches a RegisterFollower that reopens the model on the window's signals. Tests select rows by
 * resource number, type into the name field and click buttons by object name. They check the
 * tables through resources() and appointments(), the follower's calls, recorded messages and
 * ResourceChanges::changed.
 */
#include "admin/htmlbutton.h"
#include "admin/resourcechanges.h"
#include "admin/resourcename.h"
#include "admin/resourceregisterwindow.h"
#include "data/connection.h"
#include "data/resourcelistmodel.h"
#include "testsupport/messagerecorder.h"
#include "testsupport/renumbering.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testrows.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Stands for the main window: follows the register's signals, re-reading resourceList as the
// main window does, and records them.
class RegisterFollower
{
public:
    // Each signal is recorded by name before the model is reopened, so calls lists them in the
    // order the window sent them.
    RegisterFollower(ResourceRegisterWindow *window, ResourceListModel *resourceList)
    {
        QObject::connect(window, &ResourceRegisterWindow::resourceDeleted, [this, resourceList] {
            calls.append(QStringLiteral("resourceDeleted"));
            resourceList->reopen();
        });
        QObject::connect(window, &ResourceRegisterWindow::systemResourceRenamed, [this, resourceList] {
            calls.append(QStringLiteral("systemResourceRenamed"));
            resourceList->reopen();
        });
    }
    QStringList calls;
};

// Looks a control up by object name and type; a miss is logged by name so a renamed control shows
// in the output before the null pointer is used.
template<typename T> T *control(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Reads Navn of the row whose id is 1 straight from the table, since rename targets that row
// whatever number it carries; empty when no such row exists.
QString nameOfId1(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT Navn FROM Res WHERE id = 1"));
    return q.next() ? q.value(0).toString() : QString();
}

struct Fixture
{
    // Initialized in declaration order: database and connection come first, openDatabase() opens
    // the file for resourceList, and changes, window and target are each built on what precedes
    // them.
    Fixture()
        : resourceList(openDatabase())
        , changes(connection.database())
        , window(&resourceList, &changes)
        , target(&window, &resourceList)
    { }

    QSqlDatabase openDatabase()
    {
        connection.openSqliteFile(database.path());
        return connection.database();
    }
    QSqlDatabase db() const { return connection.database(); }

    // The resources and appointments of fiveResources, shown in the register.
    void fiveResources()
    {
        ::fiveResources(db());
        // The leading :: calls the free fiveResources rather than this member; reopening then
        // shows the inserted rows in the grid.
        resourceList.reopen();
    }
    // Selects by resource number, which need not match the grid row; asserting that the window
    // reports the same number catches a wrong mapping.
    void select(int resourceNumber)
    {
        QTableView *list = grid();
        list->selectRow(resourceList.rowOfResourceNumber(resourceNumber));
        QCOMPARE(window.selectedResource(), resourceNumber);
    }
    void type(const QString &text) { control<QLineEdit>(window, "eInsertMekNavn")->setText(text); }
    void click(const char *button)
    {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    // Shortcuts and focus need the window active, so this waits until the windowing system reports
    // it active.
    void showAndActivate()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QTableView *grid() { return control<QTableView>(window, "wwDBGrid2"); }

    TestDatabase database;
    Connection connection;
    ResourceListModel resourceList;
    ResourceChanges changes;
    MessageRecorder messages;
    ResourceRegisterWindow window;
    // Declared last, so it connects to a window and model already built.
    RegisterFollower target;
};

} // namespace

class TestResourceRegister : public QObject
{
    Q_OBJECT

private slots:
    void controls()
    {
        Fixture f;
        f.resourceList.reopen();
        QCOMPARE(f.window.objectName(), QStringLiteral("frmRessourcer"));
        QCOMPARE(f.window.windowTitle(), QStringLiteral("Ressourcer"));
        QCOMPARE(f.window.minimumSize(), f.window.maximumSize());

        QTableView *list = f.grid();
        QCOMPARE(list->model(), &f.resourceList);
        for (int column = 0; column < f.resourceList.columnCount(); ++column)
            QCOMPARE(list->isColumnHidden(column), column != ResourceListModel::NameColumn);
        QCOMPARE(f.resourceList.headerData(ResourceListModel::NameColumn, Qt::Horizontal).toString(),
            QStringLiteral("Navn"));
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list->showGrid());
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(list->horizontalHeader()->stretchLastSection());
        QCOMPARE(list->horizontalHeader()->font().family(), QStringLiteral("Arial"));
        QVERIFY(list->horizontalHeader()->font().bold());
        QCOMPARE(list->font().family(), QStringLiteral("Arial"));
        QCOMPARE(list->font().pixelSize(), 13);
        // Equal inactive and active highlight colours keep the selected row looking the same when
        // the window loses focus.
        QCOMPARE(list->palette().color(QPalette::Inactive, QPalette::Highlight),
            list->palette().color(QPalette::Active, QPalette::Highlight));

        auto *label = control<QLabel>(f.window, "Label4");
        auto *name = control<QLineEdit>(f.window, "eInsertMekNavn");
        QCOMPARE(label->text(), QStringLiteral("Navn på ressource"));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QVERIFY(label->geometry().right() < name->x());
        // Label and field centres lie within 2 pixels vertically, so they sit on one line.
        QVERIFY(qAbs(label->geometry().center().y() - name->geometry().center().y()) <= 2);
        QVERIFY(name->text().isEmpty());
        QVERIFY(name->y() > list->geometry().bottom());

        // Rename, create, delete from left to right, one row under the name field.
        const QStringList names { "HTMLButton2", "bOpretMek", "HTMLButton1" };
        // htmlCaption keeps the markup; text() holds the plain form, keeping the & that marks each
        // Alt letter.
        const QStringList captions { R"(<FONT size="10"><P align="left">Om&døb system ressource</P></FONT>)",
            R"(<FONT size="10">&Opret</FONT>)", R"(<FONT size="10">&Slet</FONT>)" };
        const QStringList texts { "Om&døb system ressource", "&Opret", "&Slet" };
        int left = -1;
        for (int i = 0; i < names.size(); ++i) {
            auto *button = control<HtmlButton>(f.window, names[i]);
            QCOMPARE(button->htmlCaption(), captions[i]);
            QCOMPARE(button->property("htmlCaption").toString(), captions[i]);
            QCOMPARE(button->text(), texts[i]);
            // left holds the previous button's right edge, so each button must start further
            // right, all on the first button's row below the name field.
            QVERIFY(button->x() > left);
            QVERIFY(button->y() > name->geometry().bottom());
            QCOMPARE(button->y(), control<HtmlButton>(f.window, names[0])->y());
            // None of the three is an auto-default button.
            QVERIFY(!button->autoDefault());
            left = button->geometry().right();
        }
        QCOMPARE(control<QPushButton>(f.window, "BitBtn1")->text(), QStringLiteral("&Luk"));
    }

    void refusesResizeAndCloses_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("&Luk") << false;
        QTest::newRow("close box") << true;
    }
    // Growing by 100 each way is refused because minimum and maximum size are equal; closing
    // either way sends the follower nothing.
    void refusesResizeAndCloses()
    {
        QFETCH(bool, closeBox);
        Fixture f;
        f.window.show();
        const QSize size = f.window.size();
        f.window.resize(size + QSize(100, 100));
        QCOMPARE(f.window.size(), size);
        if (closeBox)
            f.window.close();
        else
            f.click("BitBtn1");
        QVERIFY(f.window.isHidden());
        QCOMPARE(f.target.calls, QStringList());
    }

    void plainCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("plain");
        QTest::newRow("font around") << R"(<FONT size="10">&Opret</FONT>)"
                                     << "&Opret";
        QTest::newRow("paragraph inside")
            << R"(<FONT size="10"><P align="left">Om&døb system ressource</P></FONT>)"
            << "Om&døb system ressource";
        // &amp; becomes "&&", which a button shows as one literal ampersand rather than marking an
        // Alt letter.
        QTest::newRow("literal ampersand entity") << "<B>A &amp; B</B>"
                                                  << "A && B";
        QTest::newRow("no tags") << "Plain"
                                 << "Plain";
        // &nbsp; becomes an ordinary space.
        QTest::newRow("entities") << "&lt;x&gt;&nbsp;&quot;y&quot;"
                                  << "<x> \"y\"";
    }
    void plainCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, plain);
        QCOMPARE(HtmlButton::plainText(caption), plain);
    }

    void trimmedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "   "
                                     << "";
        // Control characters, DEL (\x7f) included, count as blanks at either end, as does the
        // no-break space below; blanks between words are kept.
        QTest::newRow("control characters only") << QStringLiteral("\t\x01\r\n\x7f") << "";
        QTest::newRow("blanks around") << "  Anne  "
                                       << "Anne";
        QTest::newRow("control characters around") << QStringLiteral("\x02\tAnne\x1f\n") << "Anne";
        QTest::newRow("no-break space around") << QStringLiteral("\u00a0Anne\u00a0") << "Anne";
        QTest::newRow("inner blanks kept") << " Anne  Bo "
                                           << "Anne  Bo";
        QTest::newRow("nothing to trim") << "Søren"
                                         << "Søren";
    }
    void trimmedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trimmed);
        QCOMPARE(trimmedResourceName(typed), trimmed);
    }

    void createStoresTheTrimmedNameUnderTheNextNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks around") << "  Anne Bo  "
                                       << "Anne Bo";
        QTest::newRow("control characters around") << QStringLiteral("\t\x01 Anne Bo\r\n") << "Anne Bo";
        QTest::newRow("a quote") << "Bo's lift"
                                 << "Bo's lift";
    }
    // resources() lists rows as "number:name"; with five resources numbered 0 to 4 the new one
    // gets 5, whichever row was selected.
    void createStoresTheTrimmedNameUnderTheNextNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture f;
        f.fiveResources();
        f.window.show();
        f.select(2);
        f.type(typed);
        f.click("bOpretMek");
        QCOMPARE(resources(f.db()).last(), QStringLiteral("5:") + stored);
        QCOMPARE(f.resourceList.count(), 6);
        // The new row is selected; the name field keeps what was typed.
        QCOMPARE(f.window.selectedResource(), 5);
        QCOMPARE(control<QLineEdit>(f.window, "eInsertMekNavn")->text(), typed);
        QVERIFY(f.messages.shown.isEmpty());
        // Creating sends neither follower signal, so the main window's list is not reopened
        // through them.
        QCOMPARE(f.target.calls, QStringList());
    }

    void emptyNameDoesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("create, nothing typed") << "" << QByteArray("bOpretMek");
        QTest::newRow("create, blanks only") << "    " << QByteArray("bOpretMek");
        QTest::newRow("create, control characters only")
            << QStringLiteral("\t\x01") << QByteArray("bOpretMek");
        QTest::newRow("rename, blanks only") << "    " << QByteArray("HTMLButton2");
    }
    // Names that trim to nothing make create and rename do nothing: no row changes, no message,
    // and the window stays open.
    void emptyNameDoesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, button);
        Fixture f;
        f.resourceList.reopen();
        const QStringList before = resources(f.db());
        f.window.show();
        f.type(typed);
        f.click(button.constData());
        QCOMPARE(resources(f.db()), before);
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.target.calls, QStringList());
        QVERIFY(f.window.isVisible());
    }

    // With no rows, selectedResource() reads 0, and the first number handed out is 1, not 0.
    void createInAnEmptyRegisterGivesNumberOne()
    {
        Fixture f;
        exec(f.db(), QStringLiteral("DELETE FROM Res"));
        f.resourceList.reopen();
        f.window.show();
        QCOMPARE(f.window.selectedResource(), 0);
        f.type(QStringLiteral("Første"));
        f.click("bOpretMek");
        QCOMPARE(resources(f.db()), QStringList { QStringLiteral("1:Første") });
        QCOMPARE(f.window.selectedResource(), 1);
    }

    // Closing hides the window rather than clearing it, so the name field's text is still there on
    // the next showing.
    void nameFieldKeepsItsTextBetweenShowings()
    {
        Fixture f;
        f.window.show();
        QTest::keyClicks(control<QLineEdit>(f.window, "eInsertMekNavn"), QStringLiteral("Lift 2"));
        f.click("BitBtn1");
        QVERIFY(f.window.isHidden());
        f.window.show();
        QCOMPARE(control<QLineEdit>(f.window, "eInsertMekNavn")->text(), QStringLiteral("Lift 2"));
    }

    // Rows come from addRenumberingRows: the number n to delete and the resource and appointment
    // lists expected afterward.
    void deleteRenumbersResourcesAndAppointments_data() { addRenumberingRows(); }
    void deleteRenumbersResourcesAndAppointments()
    {
        QFETCH(int, n);
        QFETCH(QStringList, resourcesAfter);
        QFETCH(QStringList, appointmentsAfter);
        Fixture f;
        f.fiveResources();
        f.window.show();
        f.select(n);
        f.click("HTMLButton1");
        QCOMPARE(resources(f.db()), resourcesAfter);
        QCOMPARE(appointments(f.db()), appointmentsAfter);
        // Delete sends resourceDeleted exactly once, and the follower reopens the list in answer.
        QCOMPARE(f.target.calls, QStringList { QStringLiteral("resourceDeleted") });
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(f.window.isVisible());
        // The list starts over on its first row.
        QCOMPARE(f.window.selectedResource(), 0);
    }

    void afterACommandASecondDeleteDeletesNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("secondPress");
        QTest::newRow("delete, then a double click") << QByteArray("HTMLButton1") << "double click";
        QTest::newRow("delete, then Space on the focused button") << QByteArray("HTMLButton1") << "Space";
        QTest::newRow("rename, then a click on delete") << QByteArray("HTMLButton2") << "click";
    }
    // Whether the command was delete or rename, the selection returns to row 0; delete pressed
    // again then finds only the System resource and must change nothing, however the press
    // arrives.
    void afterACommandASecondDeleteDeletesNothing()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, secondPress);
        // GIVEN five resources with appointments, resource 2 selected and a name typed
        Fixture f;
        f.fiveResources();
        f.showAndActivate();
        f.select(2);
        f.type(QStringLiteral("Værksted"));
        // WHEN the command runs
        auto *commandButton = control<QPushButton>(f.window, button.constData());
        // Focus is set first so that the Space row presses the button that was just clicked.
        commandButton->setFocus();
        QTest::mouseClick(commandButton, Qt::LeftButton);
        // THEN the register is back on its first row, the System resource
        QCOMPARE(f.window.selectedResource(), 0);
        // The grid's current index is reset too, not only its selection.
        QCOMPARE(f.grid()->currentIndex().row(), 0);
        const QStringList resourcesBefore = resources(f.db());
        const QStringList appointmentsBefore = appointments(f.db());
        const QStringList callsBefore = f.target.calls;
        // AND "&Slet" pressed once more deletes nothing
        auto *deleteButton = control<QPushButton>(f.window, "HTMLButton1");
        // A double click sends two presses; neither may delete anything.
        if (secondPress == QLatin1String("double click"))
            QTest::mouseDClick(deleteButton, Qt::LeftButton);
        else if (secondPress == QLatin1String("Space"))
            QTest::keyClick(deleteButton, Qt::Key_Space);
        else
            QTest::mouseClick(deleteButton, Qt::LeftButton);
        QCOMPARE(resources(f.db()), resourcesBefore);
        QCOMPARE(appointments(f.db()), appointmentsBefore);
        QCOMPARE(f.target.calls, callsBefore);
        QCOMPARE(f.window.selectedResource(), 0);
    }

    void deleteWithoutAResourceToDeleteDoesNothing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("System selected") << "system";
        QTest::newRow("nothing selected") << "none";
        QTest::newRow("empty list") << "empty";
    }
    // In all three situations selectedResource() reads 0, which delete treats as nothing to
    // delete.
    void deleteWithoutAResourceToDeleteDoesNothing()
    {
        QFETCH(QString, situation);
        Fixture f;
        f.fiveResources();
        f.window.show();
        if (situation == QLatin1String("system"))
            f.select(0);
        else if (situation == QLatin1String("none"))
            f.grid()->clearSelection();
        else {
            // The appointments under number 0 are removed before the resources, leaving a register
            // with no rows at all.
            exec(f.db(), QStringLiteral("DELETE FROM Schedules WHERE MEK = 0"));
            exec(f.db(), QStringLiteral("DELETE FROM Res"));
            f.resourceList.reopen();
        }
        QCOMPARE(f.window.selectedResource(), 0);
        const QStringList resourcesBefore = resources(f.db());
        const QStringList appointmentsBefore = appointments(f.db());
        f.click("HTMLButton1");
        QCOMPARE(resources(f.db()), resourcesBefore);
        QCOMPARE(appointments(f.db()), appointmentsBefore);
        QCOMPARE(f.target.calls, QStringList());
        QVERIFY(f.messages.shown.isEmpty());
    }

    // Rename writes the row whose id is 1, regardless of the selection and of that row's number.
    void renameChangesTheRowWithIdOneWhateverIsSelected()
    {
        Fixture f;
        f.fiveResources();
        // The row with id 1 need not carry number 0.
        exec(f.db(), QStringLiteral("UPDATE Res SET MekKey = 9 WHERE id = 1"));
        // With id 1 carrying 9 and R4 carrying 0, the result shows rename follows the id, not
        // number 0.
        exec(f.db(), QStringLiteral("UPDATE Res SET MekKey = 0 WHERE Navn = 'R4'"));
        f.resourceList.reopen();
        f.window.show();
        f.select(3);
        // Blanks and the tab at the ends are trimmed; the quote characters inside are stored as
        // typed.
        f.type(QStringLiteral("  Bo's \"værksted\"\t"));
        f.click("HTMLButton2");
        QCOMPARE(nameOfId1(f.db()), QStringLiteral("Bo's \"værksted\""));
        // resources() lists by number, so the renamed row, now number 9, comes last.
        QCOMPARE(resources(f.db()),
            (QStringList { "0:R4", "1:R1", "2:R2", "3:R3", QStringLiteral("9:Bo's \"værksted\"") }));
        QCOMPARE(f.target.calls, QStringList { QStringLiteral("systemResourceRenamed") });
        // The list starts over on its first row.
        QCOMPARE(f.window.selectedResource(), 0);
        QVERIFY(f.messages.shown.isEmpty());
    }

    // The follower is not involved: the window itself keeps the selection by resource number, not
    // by row, when the model is reopened.
    void selectionFollowsTheResourceAcrossRereads()
    {
        Fixture f;
        f.fiveResources();
        f.select(3);
        // Rows come and go before the selected one: the same resource stays selected.
        exec(f.db(), QStringLiteral("DELETE FROM Res WHERE MekKey = 1"));
        // Number 1 was removed, shifting R3 up a row; number 3 must stay selected.
        f.resourceList.reopen();
        QCOMPARE(f.window.selectedResource(), 3);
        QCOMPARE(f.resourceList.nameAt(f.grid()->selectionModel()->selectedRows().value(0).row()),
            QStringLiteral("R3"));
        // The selected number is gone: the row nearest to where it was.
        exec(f.db(), QStringLiteral("DELETE FROM Res WHERE MekKey >= 3"));
        // With numbers 3 and 4 gone, the selection falls back to 2, the nearest remaining number.
        f.resourceList.reopen();
        QCOMPARE(f.window.selectedResource(), 2);
    }

    void failingCommandShowsTheErrorAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("create") << QByteArray("bOpretMek") << "BEFORE INSERT ON Res";
        QTest::newRow("delete, renumbering appointments")
            << QByteArray("HTMLButton1") << "BEFORE UPDATE ON Schedules";
        QTest::newRow("delete, renumbering resources") << QByteArray("HTMLButton1") << "BEFORE UPDATE ON Res";
        QTest::newRow("rename") << QByteArray("HTMLButton2") << "BEFORE UPDATE ON Res";
    }
    // A temporary trigger aborts the statement each row names with the message boom; delete is
    // made to fail either while appointments or while resources are renumbered.
    void failingCommandShowsTheErrorAndChangesNothing()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, trigger);
        Fixture f;
        f.fiveResources();
        f.window.show();
        f.select(2);
        f.type(QStringLiteral("Ny"));
        const QStringList resourcesBefore = resources(f.db());
        const QStringList appointmentsBefore = appointments(f.db());
        // TEMP triggers belong to this connection only and vanish with it.
        exec(f.db(),
            QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'boom'); END")
                .arg(trigger));
        f.click(button.constData());
        // Exactly one error message carries the database's text, both tables equal their earlier
        // state whichever table the trigger guards, and the selection stays on 2.
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown.first().kind, Messages::Kind::Error);
        QVERIFY2(f.messages.shown.first().text.contains(QLatin1String("boom")),
            qPrintable(f.messages.shown.first().text));
        QVERIFY(f.window.isVisible());
        QCOMPARE(resources(f.db()), resourcesBefore);
        QCOMPARE(appointments(f.db()), appointmentsBefore);
        QCOMPARE(f.target.calls, QStringList());
        QCOMPARE(f.window.selectedResource(), 2);
    }

    // Each command that changes the register is announced once, with what it changed; one that
    // changed nothing is not announced.
    void everyChangeIsAnnouncedOnce_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("before"); // run on the database before the click
        QTest::addColumn<QString>("announced");
        QTest::newRow("create") << QByteArray("bOpretMek") << QString() << "created 5 Ny";
        QTest::newRow("delete") << QByteArray("HTMLButton1") << QString() << "deleted 2";
        QTest::newRow("rename") << QByteArray("HTMLButton2") << QString() << "renamed 0 Ny";
        // Number 2 is removed before the click, leaving delete nothing to change, so nothing is
        // announced.
        QTest::newRow("delete, gone elsewhere")
            << QByteArray("HTMLButton1") << "DELETE FROM Res WHERE MekKey = 2" << QString();
        QTest::newRow("create, refused")
            << QByteArray("bOpretMek")
            << "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Res BEGIN SELECT RAISE(ABORT, 'boom'); END"
            << QString();
    }
    void everyChangeIsAnnouncedOnce()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, before);
        QFETCH(QString, announced);
        Fixture f;
        f.fiveResources();
        f.window.show();
        f.select(2);
        f.type(QStringLiteral("Ny"));
        if (!before.isEmpty())
            exec(f.db(), before);
        // The spy is attached after the setup, so only the click's announcements are counted.
        QSignalSpy spy(&f.changes, &ResourceChanges::changed);

        f.click(button.constData());

        QStringList seen;
        for (const QList<QVariant> &signal : spy) {
            const auto change = signal.at(0).value<ResourceChange>();
            // kinds is indexed by the kind's integer value, which requires the enum to list
            // created, deleted and renamed in that order.
            static const char *const kinds[] = { "created", "deleted", "renamed" };
            // A delete has an empty name, and trimmed() drops the trailing space, giving "deleted
            // 2".
            seen.append(QStringLiteral("%1 %2 %3")
                            .arg(QLatin1String(kinds[int(change.kind)]))
                            .arg(change.resource)
                            .arg(change.name)
                            .trimmed());
        }
        // An empty expectation means no announcement at all.
        QCOMPARE(seen, announced.isEmpty() ? QStringList() : QStringList { announced });
    }

    void htmlCaptionsAreDrawn_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("centred");
        QTest::newRow("rename, left-aligned") << QByteArray("HTMLButton2") << false;
        QTest::newRow("create, centred") << QByteArray("bOpretMek") << true;
        QTest::newRow("delete, centred") << QByteArray("HTMLButton1") << true;
    }
    // Draws the button into an image and finds the caption by its dark pixels, to check the rename
    // caption's left alignment against the others' centring.
    void htmlCaptionsAreDrawn()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, centred);
        Fixture f;
        f.window.show();
        auto *b = control<HtmlButton>(f.window, button.constData());
        const QImage image = b->grab().toImage();
        // The caption's ink: pixels much darker than the button face, inside the frame.
        const QRgb face = image.pixel(image.width() / 2, 4);
        int leftInk = image.width();
        int rightInk = -1;
        for (int y = 4; y < image.height() - 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                // Ink is any pixel whose grey level is more than 80 below the face's.
                if (qGray(image.pixel(x, y)) < qGray(face) - 80) {
                    leftInk = std::min(leftInk, x);
                    rightInk = std::max(rightInk, x);
                }
            }
        }
        // Ink must span more than 10 pixels, so a stray dark pixel does not count as a caption.
        QVERIFY2(rightInk > leftInk + 10, "no caption drawn");
        const int leftMargin = leftInk;
        const int rightMargin = image.width() - 1 - rightInk;
        // Centred means the margins differ by at most 6 pixels; left-aligned means a left margin
        // under 16 that is smaller than the right.
        if (centred)
            QVERIFY2(qAbs(leftMargin - rightMargin) <= 6,
                qPrintable(QStringLiteral("%1 %2").arg(leftMargin).arg(rightMargin)));
        else
            QVERIFY2(leftMargin < 16 && rightMargin > leftMargin,
                qPrintable(QStringLiteral("%1 %2").arg(leftMargin).arg(rightMargin)));
    }

    void altLetterClicksTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("Alt+O") << int(Qt::Key_O) << QByteArray("bOpretMek");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << QByteArray("HTMLButton1");
        QTest::newRow("Alt+D") << int(Qt::Key_D) << QByteArray("HTMLButton2");
    }
    // Alt plus the letter after & in each caption (O, S, D) must click that button once.
    void altLetterClicksTheButton()
    {
        QFETCH(int, key);
        QFETCH(QByteArray, button);
        Fixture f;
        f.showAndActivate();
        QSignalSpy clicked(control<QPushButton>(f.window, button.constData()), &QPushButton::clicked);
        // The key goes to whichever widget has focus, so each shortcut has to work window-wide.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // A shortcut clicks the way a mouse would, after showing the button pressed for a moment.
        QTRY_COMPARE(clicked.count(), 1);
    }

    // Alt+O pressed while typing in the name field creates a resource from the text typed so far.
    void altOCreatesFromTheNameField()
    {
        Fixture f;
        f.resourceList.reopen();
        f.showAndActivate();
        auto *name = control<QLineEdit>(f.window, "eInsertMekNavn");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Anne"));
        QTest::keyClick(name, Qt::Key_O, Qt::AltModifier);
        // QTRY_COMPARE polls because the shortcut's click arrives after a short delay; on the
        // default database System is number 0 and Anne becomes 1.
        QTRY_COMPARE(resources(f.db()), (QStringList { "0:System", "1:Anne" }));
    }
};

// QTEST_MAIN provides main() with the application object the widgets need and runs each private
// slot as a test.
QTEST_MAIN(TestResourceRegister)
#include "tst_resourceregister.moc"
