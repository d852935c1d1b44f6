#pragma once

#include "data/openinghoursrow.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

// What the opening-hours window's closing leaves to run with: the fourteen times as stored now
// (another workstation's change to a field left alone included) and the switch as written to
// Mirvo.ini; no switch when the file could not be written and the window closed without it.
struct OpeningHoursChoice
{
    QStringList times;
    std::optional<bool> useOpeningHours;

    bool operator==(const OpeningHoursChoice &) const = default;
};

// The opening-hours window: the fourteen opening and closing times of the first Settings row
// and the switch that makes the grid use them. Every closing, by "&Luk" or the close box,
// stores and hands an OpeningHoursChoice to the apply step; a closing that fails keeps the
// window open, unless it is Mirvo.ini that cannot be written and the user closes without
// saving the switch.
class OpeningHoursWindow : public QDialog
{
    Q_OBJECT

public:
    OpeningHoursWindow(OpeningHoursRow row, const QString &programFolder, QWidget *parent = nullptr);

    // The fourteen field texts as typed, Monday's opening time first.
    QStringList fieldTexts() const;
    // Where the window's questions find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }
    // What the closing does with what it stored, before the window closes; a MirvoError from it
    // keeps the window open.
    void setApplyStep(std::function<void(const OpeningHoursChoice &)> step) { m_applyStep = std::move(step); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showStoredHours();
    void storeHours();

    OpeningHoursRow m_row;
    QString m_programFolder;
    std::function<void(const OpeningHoursChoice &)> m_applyStep;
    // The texts as last read or stored; closing writes only the fields that differ from them.
    QStringList m_storedTexts;
    std::function<QString(int)> m_texts;

    QList<QComboBox *> m_fields; // CbManFra, CbManTil, ... CbSonTil
    QCheckBox *m_useOpeningHours = nullptr;
};
