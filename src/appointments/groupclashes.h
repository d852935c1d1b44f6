#pragma once

#include "appointments/overlaplist.h"
#include "data/appointmentchange.h"

#include <QList>
#include <QSqlDatabase>

// The clashes of rows written together (groupClashes), against the bookings around them as the
// database holds them now: inside the writing transaction, with the rows written. `withDetails`
// reads the others' status, so that cancelled ones take no time. Throws MirvoError.
QList<Clash> readGroupClashes(QSqlDatabase db, const QList<AppointmentChange> &written, bool withDetails);
