#pragma once

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QString>

// The appointment colour picker: twenty named colours, each stored as an integer with red in
// the lowest byte (0x00BBGGRR), and while one is shown, a custom entry for a colour none of them
// has.
class ColourPicker : public QComboBox
{
    Q_OBJECT

public:
    struct Entry
    {
        QString name;
        int value;
    };

    // What colour() gives while no entry is chosen.
    static constexpr int NoColour = -16777216;
    static constexpr auto CustomName = "Custom";
    static constexpr int SkyBlue = 15780518;

    explicit ColourPicker(QWidget *parent = nullptr);

    static const QList<Entry> &entries();
    static QColor toQColor(int value);

    // Chooses the entry with this value. A value that no named entry has (written by another
    // tool, say) gets the custom entry, so that confirming the dialog keeps it.
    void setColour(int value);
    int colour() const;
};
