#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// One row of Schedules as the grid reads it. Start and end are the stored wall-clock times
// (platform/wallclock.h), so that no time-zone rule shifts or slows them.
struct ScheduleRow
{
    QString key;
    QDateTime start;
    QDateTime end;
    QString subject;
    QString notes;
    qint64 colour = 0; // empty reads as 0
    int resource = 0;
};

// The rows of resources firstResource..lastResource that may overlap [from, to): those starting from one
// day before `from` up to `to`, and the rows longer than a day that began before and end at
// `from` or later. Each resource is searched through the (MEK, STARTTIME) index and the partial
// index of rows longer than a day, so the work follows the rows shown, not the size of the
// table. Ordered by MEK.
std::vector<ScheduleRow> readScheduleRange(
    QSqlDatabase db, int firstResource, int lastResource, const QDateTime &from, const QDateTime &to);

// Every row of resources firstResource..lastResource, ordered by MEK.
std::vector<ScheduleRow> readScheduleWindow(QSqlDatabase db, int firstResource, int lastResource);

// SQLite's plan for the statement of readScheduleRange, one line per step.
QStringList scheduleRangePlan(
    QSqlDatabase db, int firstResource, int lastResource, const QDateTime &from, const QDateTime &to);
