#pragma once

#include "data/repeatchoice.h"
#include "data/repeatdescription.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;

// "Gentag:" in the appointment dialog: the repeat presets, "Andet..." (which opens
// RepeatCustomWindow for any other rule) and the end: "Aldrig", "Efter N gange", "Til og med
// DATO". It holds one RepeatChoice; the first date fills in what a preset takes from it.
class RepeatField : public QWidget
{
    Q_OBJECT

public:
    explicit RepeatField(QWidget *parent = nullptr);

    // Where the captions and the lists' entries come from (the interface texts by number).
    void setTexts(const RepeatTexts &texts);
    void setFirstDate(const QDate &date) { m_firstDate = date; }

    RepeatChoice choice() const;
    void setChoice(const RepeatChoice &choice);

private:
    void presetPicked(int index);
    void showEnd();
    void fillLists();
    void placeControls();

    RepeatTexts m_texts;
    QDate m_firstDate = QDate::currentDate();
    // What "Andet..." holds: kept while another preset is tried, shown again when it is picked.
    RepeatChoice m_custom;
    int m_shownPreset = 0;
    QLabel *m_label;
    QComboBox *m_preset;
    QComboBox *m_end;
    QSpinBox *m_count;
    QLabel *m_times;
    QDateEdit *m_until;
};
