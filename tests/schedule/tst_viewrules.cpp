/*
 * Checks the planner's view rules, which take a PlannerView, and often ResourceFacts, and return a
 * ViewStep. The step holds the new view and whether the command was refused and whether the data
 * must be reread. The helpers build views the way the menu shows them, with the tick values next
 * to the values in effect. run turns a user command into the matching rule call. describe flattens
 * a view into one string, so a failing comparison prints every field. A last table checks
 * followingMonths, which gives the two months shown after a picked one.
 */
#include "schedule/viewrules.h"

#include <QTest>

// Both types travel through test columns and QFETCH, so they must be known to the meta-type
// system.
Q_DECLARE_METATYPE(PlannerView)
Q_DECLARE_METATYPE(ResourceFacts)

namespace {

// One fixed start day, so that every expected view in the tables can be built with the same day.
const QDate monday(2024, 1, 15);

// A view as the menu shows it: the ticked view mode (1..3) and resource count, the window,
// whether the picker and paging are on; five days from Monday unless changed.
PlannerView view(int modeTick, int count, int first, int last, bool enabled, int days = 5)
{
    PlannerView v;
    // Menu ticks count from 1 and the enum from 0, so tick 2 gives ViewMode(1).
    v.mode = ViewMode(modeTick - 1);
    // Each value in effect is set together with its menu tick, so a plain view has them equal;
    // withTicks makes them differ.
    v.ticks.mode = modeTick;
    v.numberOfResources = count;
    v.ticks.resources = count;
    v.numberOfDays = days;
    v.ticks.days = days;
    v.day = monday;
    v.firstResource = first;
    v.lastResource = last;
    v.resourceControlsEnabled = enabled;
    return v;
}

// Used where the menu shows something other than what is in effect, for example Normal showing one
// resource while the resource tick says 2.
PlannerView withTicks(PlannerView v, int modeTick, int resourcesTick)
{
    v.ticks.mode = modeTick;
    v.ticks.resources = resourcesTick;
    return v;
}

PlannerView onDay(PlannerView v, const QDate &day)
{
    v.day = day;
    return v;
}

// Resources 0..count-1, as the register numbers them.
ResourceFacts resources(int count)
{
    // For count 3 this gives {0, 2, 3, true}. A count of 0 collapses the range to 0..0 and makes
    // the last field false.
    return ResourceFacts { 0, count > 0 ? count - 1 : 0, count, count > 0 };
}

ResourceFacts withoutSystemResource(int count)
{
    // Numbers the resources 1..count with the last field false, as in the rows where resource 0
    // must be added again.
    return ResourceFacts { 1, count, count, false };
}

QString describe(const PlannerView &v)
{
    // The mode is printed plus one, so it reads like the tick next to it.
    return QStringLiteral("mode %1 days %2 resources %3 day %4 window %5..%6 ticks %7/%8/%9 controls %10")
        .arg(int(v.mode) + 1)
        .arg(v.numberOfDays)
        .arg(v.numberOfResources)
        .arg(v.day.toString(Qt::ISODate))
        .arg(v.firstResource)
        .arg(v.lastResource)
        .arg(v.ticks.mode)
        .arg(v.ticks.days)
        .arg(v.ticks.resources)
        .arg(v.resourceControlsEnabled ? QStringLiteral("on") : QStringLiteral("off"));
}

// Pairs the rule's step with the messages a resource check produced; for every other command the
// list is empty.
struct Outcome
{
    ViewStep step;
    QStringList messages;
};

// Runs a command named as the user meets it: a menu item, a paging button, "DbMekLookUp:n"
// for picking resource n, "day:±n" for the grid's day buttons, "Calender:date", and the
// register's "check" and "deleted".
Outcome run(const QString &command, const PlannerView &v, const ResourceFacts &facts)
{
    if (command == QLatin1String("VisMode1"))
        return { showDaysWithoutResources(v), {} };
    if (command == QLatin1String("VisMode2"))
        return { showDaysPerResource(v, facts), {} };
    if (command == QLatin1String("VisMode3"))
        return { showResourcesPerDay(v, facts), {} };
    // "VisRes3": the text after the six-letter prefix is the count, here 3.
    if (command.startsWith(QLatin1String("VisRes")))
        return { setResourceCount(v, command.mid(6).toInt(), facts), {} };
    // "N5Dage1": only the one character after N is read as the day count, here 5.
    if (command.startsWith(QLatin1Char('N')))
        return { setDayCount(v, command.mid(1, 1).toInt()), {} };
    if (command == QLatin1String("bMekFrem"))
        return { nextResources(v, facts), {} };
    if (command == QLatin1String("bMekTilbage"))
        return { previousResources(v, facts), {} };
    // "DbMekLookUp:3" picks resource 3; "day:-1" goes through the same section split and toInt,
    // giving -1.
    if (command.startsWith(QLatin1String("DbMekLookUp:")))
        return { pickResource(v, command.section(QLatin1Char(':'), 1).toInt()), {} };
    if (command.startsWith(QLatin1String("day:")))
        return { stepDay(v, command.section(QLatin1Char(':'), 1).toInt()), {} };
    if (command.startsWith(QLatin1String("Calender:")))
        return { showDay(v, QDate::fromString(command.section(QLatin1Char(':'), 1), Qt::ISODate)), {} };
    // Any command not matched above ends here, so every text but "check", including "deleted",
    // runs afterResourceDeleted.
    const ResourceCheck check
        = command == QLatin1String("check") ? checkSystemResource(v, facts) : afterResourceDeleted(v, facts);
    QStringList messages;
    // The two texts are collected only when resource 0 must be added, in the order they are shown:
    // first the one before adding, then the one after.
    if (check.addSystemResource)
        messages << check.beforeAdding << check.afterAdding;
    return { check.step, messages };
}

} // namespace

class TestViewRules : public QObject
{
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<PlannerView>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<ResourceFacts>("facts");
        QTest::addColumn<PlannerView>("expected");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("reread");
        QTest::addColumn<QStringList>("messages");

        const QStringList none;
        const PlannerView start = startView(monday);
        // Choosing 5 days on the start view changes nothing and needs no reread, so this row also
        // pins down what startView builds.
        QTest::newRow("start-up: days only, 5 days, resource 0, controls on")
            << start << "N5Dage1" << resources(3) << view(1, 1, 0, 0, true) << false << false << none;

        // Normal uden Ressource.
        QTest::newRow("Normal from a paged resource mode: resource 0 alone, controls off") << view(2, 2, 4, 5,
            true) << "VisMode1" << resources(6) << view(1, 1, 0, 0, false) << false << true << none;
        // With resource 0 alone there is nothing to pick, so the controls go off.
        QTest::newRow("Normal with only resource 0")
            << start << "VisMode1" << resources(1) << view(1, 1, 0, 0, false) << false << true << none;

        // The two resource modes.
        QTest::newRow("Flere dage pr. Ressource. keeps count and window")
            << view(1, 1, 0, 0, true) << "VisMode2" << resources(3) << view(2, 1, 0, 0, true) << false << true
            << none;
        QTest::newRow("Flere Ressourcer pr dag. keeps count and window")
            << view(2, 2, 0, 1, true) << "VisMode3" << resources(3) << view(3, 2, 0, 1, true) << false << true
            << none;
        QTest::newRow("Flere dage pr. Ressource. turns the controls on")
            << view(1, 1, 0, 0, false) << "VisMode2" << resources(2) << view(2, 1, 0, 0, true) << false
            << true << none;
        // A refused command hands back the start view unchanged and asks for no reread.
        QTest::newRow("Flere dage pr. Ressource. refused with only resource 0")
            << start << "VisMode2" << resources(1) << start << true << false << none;
        QTest::newRow("Flere Ressourcer pr dag. refused with only resource 0")
            << view(1, 1, 0, 0, false) << "VisMode3" << resources(1) << view(1, 1, 0, 0, false) << true
            << false << none;

        // Day counts, in every mode.
        QTest::newRow("1 Dag in Normal")
            << start << "N1Dag1" << resources(1) << view(1, 1, 0, 0, true, 1) << false << false << none;
        // Changing the day count keeps the mode, resources and window, and never asks for a
        // reread.
        QTest::newRow("7 Dage in Flere dage pr. Ressource.")
            << view(2, 5, 0, 4, true) << "N7Dage1" << resources(5) << view(2, 5, 0, 4, true, 7) << false
            << false << none;
        QTest::newRow("3 Dage in Flere Ressourcer pr dag.")
            << view(3, 2, 0, 1, true) << "N3Dage1" << resources(3) << view(3, 2, 0, 1, true, 3) << false
            << false << none;

        // Resource counts.
        QTest::newRow("3 Ressource from Normal: Flere dage pr. Ressource., window 0..2")
            << start << "VisRes3" << resources(3) << view(2, 3, 0, 2, true) << false << true << none;
        QTest::newRow("2 Ressource in Flere Ressourcer pr dag. keeps the mode")
            << view(3, 1, 0, 0, true) << "VisRes2" << resources(3) << view(3, 2, 0, 1, true) << false << true
            << none;
        // The window 2..3 goes back to 0..1 at the new count, instead of being kept or resized in
        // place.
        QTest::newRow("2 Ressource from a later page: back to the first page")
            << view(2, 2, 2, 3, true) << "VisRes2" << resources(5) << view(2, 2, 0, 1, true) << false << true
            << none;
        QTest::newRow("5 Ressource with resources 0..4 (boundary)")
            << view(2, 1, 0, 0, true) << "VisRes5" << resources(5) << view(2, 5, 0, 4, true) << false << true
            << none;
        // The refusal still asks for a reread, unlike refused mode changes and paging.
        QTest::newRow("4 Ressource refused with 3 resources: the tick stays, the map is built anew") << view(
            2, 3, 0, 2, true) << "VisRes4" << resources(3) << view(2, 3, 0, 2, true) << true << true << none;
        QTest::newRow("2 Ressource refused with only resource 0")
            << start << "VisRes2" << resources(1) << start << true << true << none;
        QTest::newRow("1 Ressource in a resource mode keeps the mode, window 0..0")
            << view(3, 3, 0, 2, true) << "VisRes1" << resources(3) << view(3, 1, 0, 0, true) << false << true
            << none;
        QTest::newRow("1 Ressource in Normal keeps the controls on while others exist")
            << view(1, 1, 0, 0, false) << "VisRes1" << resources(3) << view(1, 1, 0, 0, true) << false << true
            << none;
        QTest::newRow("1 Ressource in Normal with only resource 0: controls off")
            << start << "VisRes1" << resources(1) << view(1, 1, 0, 0, false) << false << true << none;
        QTest::newRow("1 Ressource in a resource mode with only resource 0: back to Normal") << view(2, 2, 0,
            1, true) << "VisRes1" << resources(1) << view(1, 1, 0, 0, false) << false << true << none;

        // Paging, resources 0..6 and three side by side.
        QTest::newRow("Frem: the next page") << view(2, 3, 0, 2, true) << "bMekFrem" << resources(7)
                                             << view(2, 3, 3, 5, true) << false << true << none;
        // From 3..5 the next page is 6..8, although the highest resource is 6.
        QTest::newRow("Frem: the last page is not shortened")
            << view(2, 3, 3, 5, true) << "bMekFrem" << resources(7) << view(2, 3, 6, 8, true) << false << true
            << none;
        // The window 6..8 already holds the highest resource, so there is nothing further; the
        // refusal asks for no reread.
        QTest::newRow("Frem at the end: refused") << view(2, 3, 6, 8, true) << "bMekFrem" << resources(7)
                                                  << view(2, 3, 6, 8, true) << true << false << none;
        QTest::newRow("Tilbage: the page before") << view(2, 3, 6, 8, true) << "bMekTilbage" << resources(7)
                                                  << view(2, 3, 3, 5, true) << false << true << none;
        QTest::newRow("Tilbage at the first page: refused")
            << view(2, 3, 0, 2, true) << "bMekTilbage" << resources(7) << view(2, 3, 0, 2, true) << true
            << false << none;
        // Going back two from 1..2 gives -1..0, below resource 0, so the window becomes 0..1.
        QTest::newRow("Tilbage below the lowest resource: the first page")
            << view(2, 2, 1, 2, true) << "bMekTilbage" << resources(3) << view(2, 2, 0, 1, true) << false
            << true << none;
        // Normal shows one resource, but paging steps by the ticked count 2: the window 0..0 moves
        // to 1..2.
        QTest::newRow("Frem in Normal steps a page of the ticked count")
            << withTicks(view(1, 1, 0, 0, true), 1, 2) << "bMekFrem" << resources(5)
            << withTicks(view(1, 1, 1, 2, true), 1, 2) << false << true << none;
        // A resource tick of 0 makes the page one wide: 0..0 moves to 1..1.
        QTest::newRow("Frem with no count ticked: one resource")
            << withTicks(view(2, 1, 0, 0, true), 2, 0) << "bMekFrem" << resources(3)
            << withTicks(view(2, 1, 1, 1, true), 2, 0) << false << true << none;

        // The picker.
        QTest::newRow("picking in Flere dage pr. Ressource.: that resource alone, the mode kept")
            << view(2, 5, 0, 4, true) << "DbMekLookUp:3" << resources(5) << view(2, 1, 3, 3, true) << false
            << true << none;
        // Picking narrows the window to the picked resource, here 2..2, and keeps the mode.
        QTest::newRow("picking in Normal") << view(1, 1, 0, 0, true) << "DbMekLookUp:2" << resources(5)
                                           << view(1, 1, 2, 2, true) << false << true << none;

        // Days.
        QTest::newRow("a calendar's day") << start << "Calender:2024-02-15" << resources(1)
                                          << onDay(start, QDate(2024, 2, 15)) << false << false << none;
        // The grid's day buttons move the shown day only, with no reread.
        QTest::newRow("the grid's next day")
            << start << "day:1" << resources(1) << onDay(start, monday.addDays(1)) << false << false << none;
        QTest::newRow("the grid's previous day")
            << start << "day:-1" << resources(1) << onDay(start, monday.addDays(-1)) << false << false
            << none;

        // The resource check and the deletion of a resource.
        QTest::newRow("check, resource 0 alone: controls off, the mode left")
            << view(2, 1, 0, 0, true) << "check" << resources(1) << withTicks(view(2, 1, 0, 0, false), 1, 1)
            << false << true << none;
        // When other resources exist, the check moves Normal to the days-per-resource mode and
        // turns the controls on.
        QTest::newRow("check, others exist, Normal: Flere dage pr. Ressource.")
            << view(1, 1, 0, 0, false) << "check" << resources(3) << view(2, 1, 0, 0, true) << false << true
            << none;
        QTest::newRow("check, others exist, Flere Ressourcer pr dag. stays")
            << view(3, 2, 0, 1, true) << "check" << resources(3) << view(3, 2, 0, 1, true) << false << true
            << none;
        // Adding resource 0 leaves the view as it was and asks for no reread; the texts are
        // compared exactly, including the trailing blank.
        QTest::newRow("check, resource 0 missing: added again, the view left")
            << view(1, 1, 0, 0, true) << "check" << withoutSystemResource(2) << view(1, 1, 0, 0, true)
            << false << false << QStringList { "No default found ", "Default added" };
        // The count and its tick drop to the three resources left, while the window stays 0..4.
        QTest::newRow("deleted, three left of 5 shown: three shown, ticked")
            << view(2, 5, 0, 4, true) << "deleted" << resources(3) << view(2, 3, 0, 4, true) << false << true
            << none;
        QTest::newRow("deleted, down to resource 0: Normal, controls off")
            << view(2, 2, 0, 1, true) << "deleted" << resources(1) << view(1, 1, 0, 0, false) << false << true
            << none;
        // Four resources remain, more than the one shown, so the count stays at 1 and Normal
        // becomes a resource mode.
        QTest::newRow("deleted, more left than shown: count kept, Normal becomes a resource mode") << view(1,
            1, 0, 0, false) << "deleted" << resources(4) << view(2, 1, 0, 0, true) << false << true << none;
        // Unlike the check, the deletion asks for a reread even when resource 0 is added again.
        QTest::newRow("deleted, resource 0 missing: added again")
            << view(2, 2, 1, 2, true) << "deleted" << withoutSystemResource(2) << view(2, 2, 1, 2, true)
            << false << true << QStringList { "No default found ", "Default added" };
    }
    void commands()
    {
        QFETCH(PlannerView, start);
        QFETCH(QString, command);
        QFETCH(ResourceFacts, facts);
        QFETCH(PlannerView, expected);
        QFETCH(bool, refused);
        QFETCH(bool, reread);
        QFETCH(QStringList, messages);

        const Outcome outcome = run(command, start, facts);

        // Compared as strings, so a failure shows which field differs.
        QCOMPARE(describe(outcome.step.view), describe(expected));
        QCOMPARE(outcome.step.refused, refused);
        QCOMPARE(outcome.step.reread, reread);
        QCOMPARE(outcome.messages, messages);
    }

    void followingMonths_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<QDate>("third");
        QTest::newRow("a month forward")
            << QDate(2024, 1, 15) << 2024 << 2 << QDate(2024, 3, 15) << QDate(2024, 4, 15);
        QTest::newRow("a year back") << QDate(2024, 1, 15) << 2023 << 1 << QDate(2023, 2, 15)
                                     << QDate(2023, 3, 15);
        // From the 31st, picking February cuts the day to 29. The day then stays 29 in March and
        // April, although March has 31 days.
        QTest::newRow("the 31st into a shorter month")
            << QDate(2024, 1, 31) << 2024 << 2 << QDate(2024, 3, 29) << QDate(2024, 4, 29);
        // The second month after November runs into January of the next year, still on day 30.
        QTest::newRow("over the year's end")
            << QDate(2024, 10, 31) << 2024 << 11 << QDate(2024, 12, 30) << QDate(2025, 1, 30);
    }
    void followingMonths()
    {
        QFETCH(QDate, shown);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, second);
        QFETCH(QDate, third);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(::followingMonths(shown, year, month), (FollowingMonths { second, third }));
    }
};

QTEST_GUILESS_MAIN(TestViewRules)
#include "tst_viewrules.moc"
