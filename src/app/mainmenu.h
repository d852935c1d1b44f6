#pragma once

#include "schedule/menuticks.h"

#include <QList>

class QAction;
class QMenuBar;

// The main window's menu "MainMenu1": every item with its design caption, shortcut and group.
struct MainMenu
{
    QAction *print = nullptr; // Udskriv1
    QAction *quit = nullptr; // Exit1
    QList<QAction *> viewModes; // VisMode1..VisMode3
    QList<QAction *> dayCounts; // N1Dag1, N2Dage1 .. N7Dage1
    QList<QAction *> resourceCounts; // VisRes1..VisRes5
    QAction *resourceRegister = nullptr; // Kartotek1
    QAction *appointmentList = nullptr; // Aftaler1
    QAction *history = nullptr; // History1: shown only with [Extra] History
    QAction *exportCalendar = nullptr; // ExportCalendar1: shown only with [Extra] Calendars
    QAction *importCalendar = nullptr; // ImportCalendar1: likewise
    QAction *customers = nullptr; // Kunder1, shown while customers are on
    QAction *services = nullptr; // Ydelser1, likewise
    QAction *openingHours = nullptr; // Arbejdstider1
    QAction *settings = nullptr; // Indstillinger1
    QAction *about = nullptr; // About1

    static MainMenu build(QMenuBar *bar);

    // Shows the ticks; any tick Qt set by itself on a click is undone.
    void showTicks(const MenuTicks &ticks) const;
};
