#pragma once

#include "appointment.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

class QSqlDatabase;
class QSqlQuery;

// A resource row as the record holds it.
struct RecordedResource
{
    int id = 0;
    int number = 0; // MekKey
    QString name; // Navn
};

// One row of the record of changes (changelog.h): one row of Schedules or Res inserted,
// updated or deleted.
struct ChangeRecord
{
    qint64 id = 0;
    QDateTime localTime; // the writer's wall clock, as a wall-clock value (platform/wallclock.h)
    QDateTime utcTime; // Qt::UTC
    QString workstation; // empty: unknown
    QString user; // empty: unknown
    QString changeId; // empty: written by another tool
    QString table; // "Schedules" or "Res"
    QString operation; // "insert", "update" or "delete"
    QString command; // ChangeCommands; empty when the writer did not say
    QString rowKey;
    std::optional<QJsonObject> before;
    std::optional<QJsonObject> after;

    bool isAppointment() const { return table.compare(QLatin1String("Schedules"), Qt::CaseInsensitive) == 0; }
    bool isResource() const { return table.compare(QLatin1String("Res"), Qt::CaseInsensitive) == 0; }

    // The appointment row before and after the change; none for the other table, or where the
    // change had no such row.
    std::optional<Appointment> appointmentBefore() const;
    std::optional<Appointment> appointmentAfter() const;
    std::optional<RecordedResource> resourceBefore() const;
    std::optional<RecordedResource> resourceAfter() const;
};

// A row of the record as JSON text (the engines' spellings of the same object), read into an
// object; none for NULL or text that is no JSON object.
std::optional<QJsonObject> recordedRow(const QVariant &text);
// A recorded appointment row; its keys are compared without regard to case.
Appointment appointmentFromRecord(const QJsonObject &row);
RecordedResource resourceFromRecord(const QJsonObject &row);

// The select list that changeRecordFromQuery reads, in its order.
QString changeRecordColumns(const QSqlDatabase &db);
ChangeRecord changeRecordFromQuery(const QSqlQuery &query);

// A time of the record as the engines compare it: "yyyy-MM-dd HH:mm:ss.zzz".
QString recordTimeText(const QDateTime &value);
