/*
 * Builds a dialog for a custom repeat rule. It has an interval with a unit list, a row of weekday
 * boxes shown only for weekly repeats, and date, last-day and nth-weekday options shown only for
 * monthly repeats. Captions come from the RepeatTexts callable by text number. setChoice loads a
 * RepeatChoice into the widgets and keeps it in m_shown. choice() starts from that copy and
 * overwrites only the fields the widgets hold. showFrequency keeps just the current unit's panel
 * visible and runs after construction, after setChoice and on every unit change.
 */
#include "repeatcustomwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The opening hours name the weekdays, Monday first.
constexpr int mondayText = 28;
constexpr int okText = 26;
constexpr int cancelText = 25;
constexpr int everyText = 335;
constexpr int dayUnitText = 336; // "dag", "uge", "måned", "år" follow
constexpr int onTheseDaysText = 340;

// The positions offered for "2. tirsdag": 1 to 5 and -1, the last.
constexpr int positions[] = { 1, 2, 3, 4, 5, -1 };

// Sets the object name and returns the same widget, so a widget can be created, named and stored
// or laid out in one expression.
template<typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

RepeatCustomWindow::RepeatCustomWindow(const RepeatTexts &texts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGentag"));
    setWindowTitle(texts(RepeatText::Custom));
    auto *layout = new QVBoxLayout(this);

    auto *every = new QHBoxLayout;
    every->addWidget(named(new QLabel(texts(everyText), this), "lbHver"));
    m_interval = named(new QSpinBox(this), "seInterval");
    m_interval->setRange(1, 99);
    every->addWidget(m_interval);
    m_frequency = named(new QComboBox(this), "cbEnhed");
    // The four units are consecutive text numbers from dayUnitText, and each list index is cast
    // straight to RepeatChoice::Frequency, so this order must follow that enum.
    for (int unit = 0; unit < 4; ++unit)
        m_frequency->addItem(texts(dayUnitText + unit));
    every->addWidget(m_frequency);
    every->addStretch();
    layout->addLayout(every);

    m_weekly = named(new QWidget(this), "pnUgedage");
    auto *weekly = new QHBoxLayout(m_weekly);
    weekly->setContentsMargins(0, 0, 0, 0);
    weekly->addWidget(new QLabel(texts(onTheseDaysText), m_weekly));
    for (int day = 1; day <= 7; ++day) {
        // Box i of m_weekdays stands for weekday i + 1, Monday being 1. It shows the name's first
        // two letters, with the full name as tooltip.
        auto *box = new QCheckBox(texts(mondayText + day - 1).left(2), m_weekly);
        box->setObjectName(QStringLiteral("cbUgedag%1").arg(day));
        box->setToolTip(texts(mondayText + day - 1));
        weekly->addWidget(box);
        m_weekdays << box;
    }
    layout->addWidget(m_weekly);

    m_monthly = named(new QWidget(this), "pnMaaned");
    auto *monthly = new QGridLayout(m_monthly);
    monthly->setContentsMargins(0, 0, 0, 0);
    m_onDate
        = named(new QRadioButton(texts(RepeatText::OnDay).arg(QString()).trimmed(), m_monthly), "rbDato");
    m_dayOfMonth = named(new QSpinBox(m_monthly), "seDato");
    m_dayOfMonth->setRange(1, 31);
    m_dayOfMonth->setSuffix(QStringLiteral("."));
    monthly->addWidget(m_onDate, 0, 0);
    monthly->addWidget(m_dayOfMonth, 0, 1);
    m_onLastDay = named(new QRadioButton(texts(RepeatText::LastDay), m_monthly), "rbSidsteDag");
    monthly->addWidget(m_onLastDay, 1, 0, 1, 3);
    // All three radio buttons share the parent m_monthly, so Qt's auto-exclusivity lets only one
    // of them be checked.
    m_onWeekday
        = named(new QRadioButton(texts(RepeatText::OnDay).arg(QString()).trimmed(), m_monthly), "rbUgedag");
    m_position = named(new QComboBox(m_monthly), "cbPosition");
    for (const int position : positions) {
        // Each entry's data is its position, with -1 for the last; setChoice finds entries by it
        // and choice() reads it back.
        m_position->addItem(position < 0 ? texts(RepeatText::LastWeekday).arg(QString()).trimmed()
                                         : ordinalNumber(position, texts),
            position);
    }
    m_weekday = named(new QComboBox(m_monthly), "cbUgedag");
    for (int day = 1; day <= 7; ++day)
        m_weekday->addItem(texts(mondayText + day - 1).toLower(), day);
    monthly->addWidget(m_onWeekday, 2, 0);
    monthly->addWidget(m_position, 2, 1);
    monthly->addWidget(m_weekday, 2, 2);
    layout->addWidget(m_monthly);
    layout->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(texts(okText), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOk"));
    QPushButton *cancel = buttons->addButton(texts(cancelText), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bFortryd"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_frequency, &QComboBox::currentIndexChanged, this, [this] { showFrequency(); });
    showFrequency();
}

void RepeatCustomWindow::setChoice(const RepeatChoice &choice)
{
    m_shown = choice;
    m_interval->setValue(choice.interval);
    m_frequency->setCurrentIndex(int(choice.frequency));
    for (int day = 1; day <= 7; ++day)
        m_weekdays[day - 1]->setChecked(choice.weekdays.contains(day));
    // A day of 0 or less shows as 1, and choice() then returns 1.
    m_dayOfMonth->setValue(choice.dayOfMonth > 0 ? choice.dayOfMonth : 1);
    m_onDate->setChecked(choice.monthDay == RepeatChoice::MonthDay::Date);
    m_onLastDay->setChecked(choice.monthDay == RepeatChoice::MonthDay::LastDay);
    m_onWeekday->setChecked(choice.monthDay == RepeatChoice::MonthDay::Weekday);
    // findData gives -1 for a value no entry has, and the max turns that into the first entry. For
    // example, weekPosition 0 shows the entry for position 1.
    m_position->setCurrentIndex(std::max(0, m_position->findData(choice.weekPosition)));
    m_weekday->setCurrentIndex(std::max(0, m_weekday->findData(choice.weekday)));
    // setCurrentIndex emits no change signal when the unit stays the same, so the panels are
    // updated here directly.
    showFrequency();
}

RepeatChoice RepeatCustomWindow::choice() const
{
    // Starting from m_shown keeps every field this window has no control for.
    RepeatChoice c = m_shown;
    c.preset = RepeatChoice::Preset::Custom;
    c.interval = m_interval->value();
    c.frequency = RepeatChoice::Frequency(m_frequency->currentIndex());
    // Rebuilt from the boxes in ascending order: Monday and Thursday checked give 1, 4.
    c.weekdays.clear();
    for (int day = 1; day <= 7; ++day) {
        if (m_weekdays[day - 1]->isChecked())
            c.weekdays << day;
    }
    // LastDay wins over Weekday, and Date is taken when neither is checked.
    c.monthDay = m_onLastDay->isChecked() ? RepeatChoice::MonthDay::LastDay
        : m_onWeekday->isChecked()        ? RepeatChoice::MonthDay::Weekday
                                          : RepeatChoice::MonthDay::Date;
    // Monthly fields are read whatever the unit, so they come back even for a weekly rule.
    c.dayOfMonth = m_dayOfMonth->value();
    c.weekPosition = m_position->currentData().toInt();
    c.weekday = m_weekday->currentData().toInt();
    return c;
}

void RepeatCustomWindow::showFrequency()
{
    const auto frequency = RepeatChoice::Frequency(m_frequency->currentIndex());
    m_weekly->setVisible(frequency == RepeatChoice::Frequency::Weekly);
    m_monthly->setVisible(frequency == RepeatChoice::Frequency::Monthly);
}
