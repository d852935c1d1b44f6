/*
 * Builds the main window's menu bar and returns its actions in a MainMenu for the window to
 * connect. Items get object names and optional shortcuts. The view-mode, day-count and
 * resource-count items are checkable radio groups whose ticks showTicks sets from 1-based numbers.
 * History and the two calendar items start hidden.
 */
#include "mainmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// A default-constructed key sequence leaves the item without a shortcut.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

// captions and shortcuts are indexed by each name's position, so they must be at least as long as
// names.
QList<QAction *> addRadioGroup(
    QMenu *menu, const QStringList &names, const QStringList &captions, const QList<QKeySequence> &shortcuts)
{
    // The group draws radio marks; the window decides which item is ticked (none is possible).
    auto *group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QList<QAction *> items;
    for (int i = 0; i < names.size(); ++i) {
        QAction *action = addItem(menu, names[i], captions[i], shortcuts[i]);
        action->setCheckable(true);
        group->addAction(action);
        items.append(action);
    }
    return items;
}

// `number` is 1-based: 3 ticks the third item and unticks the rest, while 0 or any number past the
// list leaves none ticked.
void tick(const QList<QAction *> &items, int number)
{
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i + 1 == number);
}

} // namespace

MainMenu MainMenu::build(QMenuBar *bar)
{
    // The object names on the bar, menus and items let them be found by name, for example with
    // findChild.
    bar->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu m;

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    m.print = addItem(file, QStringLiteral("Udskriv1"), QStringLiteral("&Udskriv"));
    m.quit = addItem(file, QStringLiteral("Exit1"), QStringLiteral("&Quit"));

    QMenu *view = bar->addMenu(QStringLiteral("&Vis"));
    view->setObjectName(QStringLiteral("Vis1"));
    m.viewModes = addRadioGroup(view,
        { QStringLiteral("VisMode1"), QStringLiteral("VisMode2"), QStringLiteral("VisMode3") },
        { QStringLiteral("Normal uden Ressource."), QStringLiteral("Flere dage pr. Ressource."),
            QStringLiteral("Flere Ressourcer pr dag.") },
        { QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_B),
            QKeySequence(Qt::CTRL | Qt::Key_C) });
    view->addSeparator();
    QStringList dayNames { QStringLiteral("N1Dag1") };
    QStringList dayCaptions { QStringLiteral("1 Dag") };
    QList<QKeySequence> dayKeys { QKeySequence(Qt::CTRL | Qt::Key_F1) };
    // The names, captions and keys run on from the one-day item: n = 4 gives N4Dage1, "4 Dage" and
    // Ctrl+F4.
    for (int n = 2; n <= 7; ++n) {
        dayNames.append(QStringLiteral("N%1Dage1").arg(n));
        dayCaptions.append(QStringLiteral("%1 Dage").arg(n));
        dayKeys.append(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + n - 1)));
    }
    m.dayCounts = addRadioGroup(view, dayNames, dayCaptions, dayKeys);
    view->addSeparator();
    QStringList resourceNames, resourceCaptions;
    QList<QKeySequence> resourceKeys;
    // One to five resources take Shift+F1 to Shift+F5: n = 2 gives VisRes2, "2 Ressource" and
    // Shift+F2.
    for (int n = 1; n <= 5; ++n) {
        resourceNames.append(QStringLiteral("VisRes%1").arg(n));
        resourceCaptions.append(QStringLiteral("%1 Ressource").arg(n));
        resourceKeys.append(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_F1 + n - 1)));
    }
    m.resourceCounts = addRadioGroup(view, resourceNames, resourceCaptions, resourceKeys);

    QMenu *data = bar->addMenu(QStringLiteral("&Data"));
    data->setObjectName(QStringLiteral("Data1"));
    m.resourceRegister = addItem(data, QStringLiteral("Kartotek1"), QStringLiteral("Ressource kartotek"),
        QKeySequence(Qt::CTRL | Qt::Key_D));
    m.appointmentList = addItem(
        data, QStringLiteral("Aftaler1"), QStringLiteral("Aftaler"), QKeySequence(Qt::CTRL | Qt::Key_E));
    m.customers = addItem(data, QStringLiteral("Kunder1"), QStringLiteral("Kunder"));
    m.services = addItem(data, QStringLiteral("Ydelser1"), QStringLiteral("Ydelser"));
    m.history = addItem(data, QStringLiteral("History1"), QStringLiteral("Historik"));
    m.history->setVisible(false);
    m.exportCalendar
        = addItem(data, QStringLiteral("ExportCalendar1"), QStringLiteral("Eksporter kalender..."));
    m.importCalendar
        = addItem(data, QStringLiteral("ImportCalendar1"), QStringLiteral("Importer kalender..."));
    m.exportCalendar->setVisible(false);
    m.importCalendar->setVisible(false);

    QMenu *setup = bar->addMenu(QStringLiteral("Opsætning"));
    setup->setObjectName(QStringLiteral("Opsaetning1"));
    m.openingHours = addItem(setup, QStringLiteral("Arbejdstider1"), QStringLiteral("Åbnings tider"),
        QKeySequence(Qt::CTRL | Qt::Key_F));
    m.settings = addItem(setup, QStringLiteral("Indstillinger1"), QStringLiteral("Indstillinger"),
        QKeySequence(Qt::CTRL | Qt::Key_G));

    QMenu *info = bar->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("Info1"));
    m.about = addItem(info, QStringLiteral("About1"), QStringLiteral("Version"));

    // Sets the first ticks from a default MenuTicks before the window applies its own.
    m.showTicks(MenuTicks {});
    return m;
}

// Each number picks an item by its position, so the order built above fixes its meaning: mode 1 is
// VisMode1, days 1 is one day, and resources 1 is one resource.
void MainMenu::showTicks(const MenuTicks &ticks) const
{
    tick(viewModes, ticks.mode);
    tick(dayCounts, ticks.days);
    tick(resourceCounts, ticks.resources);
}
