#pragma once

#include "data/repeatchoice.h"
#include "data/repeatdescription.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class QWidget;

// "Andet...": a rule the presets do not give. Every so many days, weeks (on chosen weekdays),
// months (on a date, the last day, or a weekday such as "2. tirsdag" / "sidste fredag") or
// years. The end stays the appointment dialog's.
class RepeatCustomWindow : public QDialog
{
    Q_OBJECT

public:
    RepeatCustomWindow(const RepeatTexts &texts, QWidget *parent = nullptr);

    // Shows a choice spelt out (explicitChoice).
    void setChoice(const RepeatChoice &choice);
    // What the window holds, with Preset::Custom; the end is the one last set.
    RepeatChoice choice() const;

private:
    void showFrequency();

    RepeatChoice m_shown;
    QSpinBox *m_interval;
    QComboBox *m_frequency;
    QWidget *m_weekly;
    QList<QCheckBox *> m_weekdays;
    QWidget *m_monthly;
    QRadioButton *m_onDate;
    QSpinBox *m_dayOfMonth;
    QRadioButton *m_onLastDay;
    QRadioButton *m_onWeekday;
    QComboBox *m_position;
    QComboBox *m_weekday;
};
