/*
 * Drives RepeatField as a user would, through child widgets found by object name, and checks the
 * rule text ruleFromChoice makes of the field's choice. pick() selects an entry of cbGentag and,
 * for Andet..., answers the frmGentag window from a polling timer while that window is open. Each
 * data row gives the preset, the window's answer, the end kind and the expected rule, and the test
 * also checks that only the end's own input is visible. A second test sets a choice parsed from a
 * stored rule and expects the same choice back.
 */
#include "appointments/repeatfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Tuesday 16 June 2026.
const QDate firstDate(2026, 6, 16);

using WindowAnswer = std::function<void(QWidget *)>;

} // namespace

// Lets a function that fills in the window travel in a QTest data column.
Q_DECLARE_METATYPE(WindowAnswer)

namespace {

// Picks the entry `index` of "Gentag:" as the user does; "Andet..." opens its window, which
// `answer` fills in and closes.
void pick(RepeatField &field, int index, const WindowAnswer &answer = {})
{
    auto *list = field.findChild<QComboBox *>(QStringLiteral("cbGentag"));
    bool shown = false;
    // shown is compared as soon as activated returns, so the window must be answered while it is
    // still open; a timer polling every 5 ms does that.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        // Any other modal window, or none, is left alone and polling goes on.
        if (!window || window->objectName() != QLatin1String("frmGentag"))
            return;
        shown = true;
        // Stopped first, so answer runs only once.
        poll.stop();
        answer(window);
    });
    // Without an answer the timer never starts, and the comparison below then expects no window to
    // have opened.
    if (answer)
        poll.start();
    // QComboBox emits activated only for user picks, not for setCurrentIndex, so it is emitted by
    // hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
    QCOMPARE(shown, bool(answer));
}

template<typename T> T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

void press(QWidget *window, const char *button)
{
    child<QPushButton>(window, button)->click();
}

} // namespace

// "Gentag:" gives the rule the user picked: the presets, the end, and "Andet..." for any
// interval, weekdays, a monthly day, the last day or "sidste fredag".
class TestRepeatField : public QObject
{
    Q_OBJECT

private slots:
    void givesThePickedRule_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<WindowAnswer>("custom");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("rule");
        const int custom = int(RepeatChoice::Preset::Custom);
        // Entries of cbGentagSlut: 0 never ends, 1 ends after a count, 2 ends on a date.
        const int never = 0, afterCount = 1, until = 2;
        QTest::newRow("Ingen") << 0 << WindowAnswer() << never << QString();
        // COUNT=8 comes from the 8 the test puts in seGentagAntal.
        QTest::newRow("Hver uge, efter 8 gange")
            << int(RepeatChoice::Preset::Weekly) << WindowAnswer() << afterCount << "FREQ=WEEKLY;COUNT=8";
        // UNTIL is the end of 30 June 2027, the date the test puts in deGentagTil.
        QTest::newRow("Hver anden uge, til og med")
            << int(RepeatChoice::Preset::EveryOtherWeek) << WindowAnswer() << until
            << "FREQ=WEEKLY;INTERVAL=2;UNTIL=20270630T235959";
        QTest::newRow("hver 3. dag") << custom << WindowAnswer([](QWidget *w) {
            child<QComboBox>(w, "cbEnhed")->setCurrentIndex(0);
            child<QSpinBox>(w, "seInterval")->setValue(3);
            press(w, "bOk");
        }) << never << "FREQ=DAILY;INTERVAL=3";
        QTest::newRow("mandag og onsdag") << custom << WindowAnswer([](QWidget *w) {
            // The first date is a Tuesday, so Tuesday's box is cleared to leave Monday and
            // Wednesday.
            child<QCheckBox>(w, "cbUgedag2")->setChecked(false);
            child<QCheckBox>(w, "cbUgedag1")->setChecked(true);
            child<QCheckBox>(w, "cbUgedag3")->setChecked(true);
            press(w, "bOk");
        }) << never << "FREQ=WEEKLY;BYDAY=MO,WE";
        QTest::newRow("sidste fredag") << custom << WindowAnswer([](QWidget *w) {
            // Entries are chosen by their data, not their place: position -1 and weekday 5 give
            // -1FR.
            child<QComboBox>(w, "cbEnhed")->setCurrentIndex(2);
            child<QRadioButton>(w, "rbUgedag")->setChecked(true);
            auto *position = child<QComboBox>(w, "cbPosition");
            position->setCurrentIndex(position->findData(-1));
            auto *weekday = child<QComboBox>(w, "cbUgedag");
            weekday->setCurrentIndex(weekday->findData(5));
            press(w, "bOk");
        }) << never << "FREQ=MONTHLY;BYDAY=-1FR";
        QTest::newRow("sidste dag i måneden") << custom << WindowAnswer([](QWidget *w) {
            child<QComboBox>(w, "cbEnhed")->setCurrentIndex(2);
            child<QRadioButton>(w, "rbSidsteDag")->setChecked(true);
            press(w, "bOk");
        }) << afterCount << "FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=8";
        // Cancelling drops the interval of 5, and the field keeps no rule.
        QTest::newRow("Andet... fortrudt") << custom << WindowAnswer([](QWidget *w) {
            child<QSpinBox>(w, "seInterval")->setValue(5);
            press(w, "bFortryd");
        }) << never << QString();
    }
    void givesThePickedRule()
    {
        QFETCH(int, preset);
        QFETCH(WindowAnswer, custom);
        QFETCH(int, end);
        QFETCH(QString, rule);
        // GIVEN the field of a Tuesday's appointment, "Ingen" shown
        RepeatField field;
        field.setFirstDate(firstDate);
        field.setChoice({});
        // Shown, so isVisible below reflects the field's own hiding of the end inputs.
        field.show();
        // WHEN the user picks the entry and the end
        pick(field, preset, custom);
        // Count and date are set in every row; only the chosen end may reach the rule.
        child<QComboBox>(&field, "cbGentagSlut")->setCurrentIndex(end);
        child<QSpinBox>(&field, "seGentagAntal")->setValue(8);
        child<QDateEdit>(&field, "deGentagTil")->setDate(QDate(2027, 6, 30));
        // THEN the field holds that rule, and shows only the end's own field
        QCOMPARE(ruleFromChoice(field.choice(), firstDate), rule);
        // With no rule neither end input shows, whatever end was picked.
        QCOMPARE(child<QSpinBox>(&field, "seGentagAntal")->isVisible(), !rule.isEmpty() && end == 1);
        QCOMPARE(child<QDateEdit>(&field, "deGentagTil")->isVisible(), !rule.isEmpty() && end == 2);
    }

    void showsAStoredRuleAgain()
    {
        // A choice set is the choice read back, "Andet..." with all its fields.
        RepeatField field;
        field.setFirstDate(firstDate);
        // Monthly on the second Tuesday until 30 June 2027, read with a first start of 16 June
        // 10:00 UTC.
        const std::optional<RepeatChoice> stored
            = choiceFromRule(QStringLiteral("FREQ=MONTHLY;BYDAY=2TU;UNTIL=20270630T235959"),
                QDateTime(firstDate, QTime(10, 0), Qt::UTC));
        QVERIFY(stored);
        field.setChoice(*stored);
        QCOMPARE(field.choice(), *stored);
        // A rule like this shows as Andet..., the Custom entry.
        QCOMPARE(child<QComboBox>(&field, "cbGentag")->currentIndex(), int(RepeatChoice::Preset::Custom));
    }
};

// QTEST_MAIN makes the application object that the widgets and activeModalWidget need.
QTEST_MAIN(TestRepeatField)
#include "tst_repeatfield.moc"
