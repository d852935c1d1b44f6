#pragma once

#include <QWidget>

class MonthCalendar;
class QDate;
class QGroupBox;
class QLocale;
class QPushButton;
class ResourceLookup;

// Which parts of the right panel stay visible at a given panel height.
struct RightPanelVisibility
{
    bool calendar2;
    bool calendar3;
    bool resourceGroup;
};
RightPanelVisibility rightPanelVisibility(int height);

// The right panel "AdvPanel2": three month calendars and the resource group with the resource
// picker and its paging buttons. The parts give way from the bottom up when the window is made
// lower.
class RightPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RightPanel(const QLocale &locale, QWidget *parent = nullptr);

    MonthCalendar *calendar1() const { return m_calendar1; }
    MonthCalendar *calendar2() const { return m_calendar2; }
    MonthCalendar *calendar3() const { return m_calendar3; }
    QGroupBox *resourceGroup() const { return m_resourceGroup; }
    ResourceLookup *resourcePicker() const { return m_resourcePicker; }
    QPushButton *previousResourcesButton() const { return m_previousResourcesButton; }
    QPushButton *nextResourcesButton() const { return m_nextResourcesButton; }

    // Marks `today` on the three calendars and shows its month and the two after it.
    void startAt(const QDate &today);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MonthCalendar *m_calendar1;
    MonthCalendar *m_calendar2;
    MonthCalendar *m_calendar3;
    QGroupBox *m_resourceGroup;
    ResourceLookup *m_resourcePicker;
    QPushButton *m_previousResourcesButton;
    QPushButton *m_nextResourcesButton;
};
