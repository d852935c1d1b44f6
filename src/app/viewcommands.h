#pragma once

class PlannerData;
class PlannerGrid;
class ViewDisplay;

// The "&Vis" menu, the zoom buttons and "O&pdater": each command reads what it needs of the
// resources, asks the view rules for the next view and has the display show it.
class ViewCommands
{
public:
    ViewCommands(ViewDisplay &display, PlannerData &data, PlannerGrid *grid);

    void showDaysWithoutResources();
    void showDaysPerResource();
    void showResourcesPerDay();
    void setDayCount(int days);
    void setResourceCount(int count);
    void zoomSelectedColumn();
    void unzoomSelectedColumn();
    void rereadAppointments();

private:
    ViewDisplay &m_display;
    PlannerData &m_data;
    PlannerGrid *m_grid;
};
