/*
 * Sets up the program as a test starts it, then lets the test act on it and read it back. The
 * constructor writes resources, an optional settings file and anything beforeStart adds through a
 * second connection on the test database's file. Only then does it build and show the main window,
 * which opens the same file and reads what is already there. The other methods click by object
 * name, write, lock or rename tables through that second connection, and read rows or the grid's
 * model. answerDialog answers a modal window that a command opens by polling from inside the
 * command's event loop.
 */
#include "runningprogram.h"

#include "app/viewdisplay.h"
#include "data/appointmentstore.h"
#include "data/databasewait.h"
#include "data/resourcestore.h"
#include "data/sqlerror.h"
#include "platform/guid.h"
#include "schedule/plannergrid.h"
#include "schedule/viewrules.h"
#include "testsupport/testdatabase.h"
#include "testsupport/testenvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

const QStringList RunningProgram::resourceNames { "System", "Anne", "Bo", "Carl", "Dorte", "Erik", "Frida" };
const QDate RunningProgram::today(2024, 1, 15);

RunningProgram::RunningProgram(int resources, const QByteArray &settingsFile,
    const RegionalSettings &regional, const std::function<void(QSqlDatabase)> &beforeStart)
    : m_db(std::make_unique<TestDatabase>(false, today))
{
    m_other.openSqliteFile(m_db->path());
    ResourceStore store(m_other.database());
    // Index 0 is never inserted here: with resources 3 the loop adds Anne and Bo only, and with 1
    // or less it adds none.
    for (int i = 1; i < resources; ++i)
        store.insertResource(resourceNames.at(i));
    if (!settingsFile.isEmpty()) {
        QFile ini(QDir(m_db->folder()).filePath(QStringLiteral("Mirvo.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(settingsFile);
    }
    if (beforeStart)
        beforeStart(m_other.database());

    const Environment e = testEnvironment(m_db->folder(), today, regional);
    m_window = std::make_unique<MainWindow>(e);
    // When the database doesn't open, no windows are made or shown and started() stays false, so
    // tests check it before touching window() or grid().
    m_started = m_window->openDatabase();
    if (!m_started)
        return;
    m_window->createWindows();
    m_window->show();
    m_started = QTest::qWaitForWindowExposed(m_window.get());
}

RunningProgram::~RunningProgram()
{
    // The window goes first, while the second connection and the test database still exist.
    m_window.reset();
}

QAction *RunningProgram::action(const QString &name) const
{
    return m_window->findChild<QAction *>(name);
}

void RunningProgram::click(const QString &name)
{
    // Actions are tried first, so if an action and a button share a name, the action is triggered;
    // a name matching neither only warns.
    if (QAction *a = action(name)) {
        a->trigger();
        return;
    }
    auto *button = m_window->findChild<QAbstractButton *>(name);
    if (!button) {
        qWarning("nothing named %s to click", qPrintable(name));
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void RunningProgram::showDay(const QDate &date)
{
    m_window->display().show(::showDay(m_window->view(), date));
}

QString RunningProgram::addAppointment(
    const QDateTime &start, const QDateTime &end, int mek, const QString &subject)
{
    Appointment a;
    a.key = newGuid();
    a.start = start;
    a.end = end;
    a.resource = mek;
    a.heading = subject;
    a.colour = 255;
    // Written through the second connection, so the grid shows the row only after the window
    // rereads, as tests do with rereadGrid or the refresh button.
    AppointmentStore(m_other.database()).insert(a);
    return a.key;
}

void RunningProgram::lockDatabase()
{
    QSqlQuery wait(m_window->connection().database());
    execOrThrow(wait, QStringLiteral("PRAGMA busy_timeout = 0"));
    // The other copy waits its turn behind a reader such as the day's backup, then holds the file.
    QSqlQuery lock(m_other.database());
    execOrThrow(lock, QStringLiteral("PRAGMA busy_timeout = 30000"));
    execOrThrow(lock, QStringLiteral("BEGIN EXCLUSIVE"));
    // Patience is set through a static call, so it outlasts this function; unlockDatabase sets it
    // back to -1, and the two calls belong in pairs.
    DatabaseWait::setPatience(0);
}

void RunningProgram::unlockDatabase()
{
    QSqlQuery unlock(m_other.database());
    execOrThrow(unlock, QStringLiteral("ROLLBACK"));
    DatabaseWait::setPatience(-1);
}

void RunningProgram::hideTable(const QString &table)
{
    QSqlQuery q(m_other.database());
    execOrThrow(q, QStringLiteral("ALTER TABLE %1 RENAME TO %1_hidden").arg(table));
}

void RunningProgram::restoreTable(const QString &table)
{
    QSqlQuery q(m_other.database());
    execOrThrow(q, QStringLiteral("ALTER TABLE %1_hidden RENAME TO %1").arg(table));
}

QList<Appointment> RunningProgram::rows() const
{
    QSqlQuery q(m_other.database());
    // Read through the second connection, so the rows are what the file holds; the ORDER BY fixes
    // the list's order for comparisons.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM Schedules ORDER BY MEK, STARTTIME, KEYFIELD")
                  .arg(appointmentColumns()));
    execOrThrow(q);
    QList<Appointment> list;
    while (q.next())
        list.append(appointmentFromQuery(q));
    return list;
}

QStringList RunningProgram::shownBlocks() const
{
    const PlannerGrid &g = *m_window->grid();
    QStringList shown;
    for (const PlacedBlock &b : g.model().blocks())
        shown.append(QStringLiteral("%1@%2").arg(g.model().items()[b.item].heading).arg(b.column));
    shown.sort();
    return shown;
}

QStringList RunningProgram::columnHeadings() const
{
    const PlannerGrid &g = *m_window->grid();
    QStringList headings;
    for (int p = 0; p < g.model().columnCount(); ++p)
        headings.append(g.model().columnHeading(p));
    return headings;
}

QStringList RunningProgram::groupHeadings() const
{
    const PlannerGrid &g = *m_window->grid();
    QStringList headings;
    if (!g.model().columnLayout().hasGroups())
        return headings;
    for (int group = 0; group < g.model().columnLayout().groupCount(); ++group)
        headings.append(g.model().groupHeading(group));
    return headings;
}

QList<int> RunningProgram::openRows() const
{
    const PlannerGrid &g = *m_window->grid();
    const TimeLayout &time = g.model().timeLayout();
    QList<int> open;
    for (int p = 0; p < g.model().columnCount(); ++p) {
        int n = 0;
        for (int row = 0; row < time.rowCount(); ++row)
            n += time.isOpen(p, row) ? 1 : 0;
        open.append(n);
    }
    return open;
}

bool answerDialog(
    const QString &name, const std::function<void(QDialog *)> &answer, const std::function<void()> &command)
{
    bool shown = false;
    // The timer only fires while command processes events, such as a modal dialog's own loop; a
    // command that never does so makes this return false.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || dialog->objectName() != name || !dialog->isVisible())
                continue;
            // Stopped before answer runs, so later ticks during answer's own event processing
            // can't answer the same dialog again.
            poll.stop();
            shown = true;
            answer(dialog);
            // Left open, it is rejected so its modal loop ends and command can return.
            if (dialog->isVisible())
                dialog->reject();
            return;
        }
    });
    poll.start();
    command();
    poll.stop();
    return shown;
}
