#pragma once

#include "data/openinghoursrow.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class OpeningHoursTarget;
class QCheckBox;
class QComboBox;

// The opening-hours window: the fourteen opening and closing times of the first Settings row
// and the switch that makes the grid use them. Every closing, by "&Luk" or the close box,
// stores; a closing that fails keeps the window open, unless it is Mirvo.ini that cannot be
// written and the user closes without saving the switch.
class OpeningHoursWindow : public QDialog
{
    Q_OBJECT

public:
    OpeningHoursWindow(OpeningHoursRow row, const QString &programFolder, OpeningHoursTarget *target,
        QWidget *parent = nullptr);

    // The fourteen field texts as typed, Monday's opening time first.
    QStringList fieldTexts() const;
    // Where the window's questions find their texts by number.
    void setTextLookup(std::function<QString(int)> texts) { m_texts = std::move(texts); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showStoredHours();
    void storeHours();

    OpeningHoursRow m_row;
    QString m_programFolder;
    OpeningHoursTarget *m_target = nullptr;
    // The texts as last read or stored; closing writes the row only when the fields differ.
    QStringList m_storedTexts;
    std::function<QString(int)> m_texts;

    QList<QComboBox *> m_fields; // CbManFra, CbManTil, ... CbSonTil
    QCheckBox *m_useOpeningHours = nullptr;
};
