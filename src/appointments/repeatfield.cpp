#include "repeatfield.h"

#include "appointments/repeatcustomwindow.h"
#include "data/defaulttexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>

namespace {

// The end choices in the order the list shows them, as RepeatChoice::End numbers them.
constexpr int endTexts[] = { RepeatText::EndNever, RepeatText::EndAfter, RepeatText::EndUntil };

} // namespace

RepeatField::RepeatField(QWidget *parent)
    : QWidget(parent)
    , m_texts([](int number) { return builtInLanguageText(std::nullopt, number); })
    , m_label(new QLabel(this))
    , m_preset(new QComboBox(this))
    , m_end(new QComboBox(this))
    , m_count(new QSpinBox(this))
    , m_times(new QLabel(this))
    , m_until(new QDateEdit(this))
{
    setObjectName(QStringLiteral("RepeatField"));
    m_label->setObjectName(QStringLiteral("lbGentag"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_preset->setObjectName(QStringLiteral("cbGentag"));
    m_end->setObjectName(QStringLiteral("cbGentagSlut"));
    m_count->setObjectName(QStringLiteral("seGentagAntal"));
    m_count->setRange(1, 999);
    m_times->setObjectName(QStringLiteral("lbGange"));
    m_until->setObjectName(QStringLiteral("deGentagTil"));
    m_until->setCalendarPopup(true);

    fillLists();
    connect(m_preset, &QComboBox::activated, this, [this](int index) { presetPicked(index); });
    connect(m_end, &QComboBox::currentIndexChanged, this, [this] { showEnd(); });
    showEnd();
}

void RepeatField::setTexts(const RepeatTexts &texts)
{
    const RepeatChoice shown = choice();
    m_texts = texts;
    fillLists();
    setChoice(shown);
}

void RepeatField::fillLists()
{
    m_label->setText(m_texts(RepeatText::RepeatLabel));
    m_times->setText(m_texts(RepeatText::EndAfterTimes));
    m_preset->clear();
    for (int preset = 0; preset <= int(RepeatChoice::Preset::Custom); ++preset)
        m_preset->addItem(m_texts(RepeatText::None + preset));
    m_end->clear();
    for (const int text : endTexts)
        m_end->addItem(m_texts(text));
    placeControls();
}

void RepeatField::placeControls()
{
    // In a row from the left, the label as wide as its caption in any language.
    constexpr int height = 24;
    int x = 0;
    const auto place = [&x](QWidget *control, int width) {
        control->setGeometry(x, 0, width, height);
        x += width + 6;
    };
    place(m_label, m_label->sizeHint().width());
    place(m_preset, 150);
    place(m_end, 110);
    // "Efter N gange" or "Til og med DATO": one of them shows at a time.
    place(m_count, 60);
    place(m_times, m_times->sizeHint().width());
    place(m_until, 120);
}

RepeatChoice RepeatField::choice() const
{
    // Only what the choice uses, so that a choice shown unchanged reads back equal.
    RepeatChoice c;
    if (m_shownPreset == int(RepeatChoice::Preset::None))
        return c;
    if (m_shownPreset == int(RepeatChoice::Preset::Custom))
        c = m_custom;
    c.preset = RepeatChoice::Preset(m_shownPreset);
    c.end = RepeatChoice::End(std::max(0, m_end->currentIndex()));
    c.count = c.end == RepeatChoice::End::AfterCount ? m_count->value() : RepeatChoice().count;
    c.until = c.end == RepeatChoice::End::Until ? m_until->date() : QDate();
    return c;
}

void RepeatField::setChoice(const RepeatChoice &choice)
{
    m_shownPreset = int(choice.preset);
    m_custom = choice;
    m_preset->setCurrentIndex(m_shownPreset);
    m_end->setCurrentIndex(int(choice.end));
    m_count->setValue(choice.count);
    // A new end date starts at the first date, where the user is likely to pick it from.
    m_until->setDate(choice.until.isValid() ? choice.until : m_firstDate);
    showEnd();
}

void RepeatField::presetPicked(int index)
{
    if (index != int(RepeatChoice::Preset::Custom)) {
        m_shownPreset = index;
        showEnd();
        return;
    }
    // "Andet..." opens on the rule as it stands, spelt out; from "Ingen", on every week.
    RepeatChoice start = choice();
    if (start.preset == RepeatChoice::Preset::None)
        start.preset = RepeatChoice::Preset::Weekly;
    RepeatCustomWindow window(m_texts, this);
    window.setChoice(explicitChoice(start, m_firstDate));
    if (window.exec() == QDialog::Accepted) {
        m_custom = window.choice();
        m_shownPreset = index;
    }
    m_preset->setCurrentIndex(m_shownPreset);
    showEnd();
}

void RepeatField::showEnd()
{
    const bool repeats = m_shownPreset != int(RepeatChoice::Preset::None);
    m_end->setEnabled(repeats);
    const auto end = RepeatChoice::End(std::max(0, m_end->currentIndex()));
    m_count->setVisible(repeats && end == RepeatChoice::End::AfterCount);
    m_times->setVisible(repeats && end == RepeatChoice::End::AfterCount);
    m_until->setVisible(repeats && end == RepeatChoice::End::Until);
}
