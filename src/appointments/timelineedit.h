#pragma once

#include "platform/regionalsettings.h"

#include <QClipboard>
#include <QLineEdit>

// True for the characters that typing may put into a time field: Backspace, Tab, Enter, the
// decimal digits and the regional time separator.
bool timeKeyAllowed(QChar c, const RegionalSettings &regional);

// The part of a text that may enter a time field without typing (pasted or dropped): its
// digits and regional time separators, in their order.
QString timeCharacters(const QString &text, const RegionalSettings &regional);

// The line edit of the dialog's time fields. It swallows every typed character that
// timeKeyAllowed refuses, and text pasted or dropped into it keeps only its timeCharacters; a
// paste or drop that keeps nothing changes nothing. Keys that type nothing (arrows, Delete,
// Esc), text picked from the list and text moved within the field pass unchecked.
class TimeLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TimeLineEdit(const RegionalSettings &regional, QWidget *parent = nullptr);

    void setRegionalSettings(const RegionalSettings &regional) { m_regional = regional; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void pasteTimeCharacters(QClipboard::Mode mode);
    // What a drop from elsewhere would insert; a drag within the field keeps its text whole.
    QString droppedText(const QDropEvent *event) const;

    RegionalSettings m_regional;
};
