#pragma once

#include "changerecord.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

// The rows of Schedules and Res, each as the record of changes holds a row, by key (KEYFIELD,
// or Res's id as text).
struct RecordedRows
{
    QMap<QString, QJsonObject> appointments;
    QMap<QString, QJsonObject> resources;

    bool operator==(const RecordedRows &) const = default;
};

// What replaying the record from an empty database gives: the rows, and every record that did
// not fit the rows replayed before it (an insert of a row already there, an update or deletion
// of a row that is not there or differs from the record's row before). A complete record gives
// the rows stored and no misfit.
struct Replay
{
    RecordedRows rows;
    QStringList misfits;
};

Replay replayRecords(const QList<ChangeRecord> &records);

// The rows stored now. Throws MirvoError.
RecordedRows storedRows(QSqlDatabase db);
