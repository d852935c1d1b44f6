#pragma once

#include "appointment.h"

#include <QList>
#include <functional>
#include <optional>

// One change this copy made to an appointment row: the row before it (none for a new row) and
// after it (none for a deleted row), under one key. Both empty: nothing was written.
struct AppointmentChange
{
    std::optional<Appointment> before;
    std::optional<Appointment> after;

    bool isEmpty() const { return !before && !after; }
    QString key() const { return before ? before->key : after ? after->key : QString(); }
    // The same change the other way round, as an undo writes it.
    AppointmentChange reversed() const { return { after, before }; }
};

// Sees every change a write of several rows made, inside its transaction and before the commit;
// it stops the write by throwing, and then nothing of it is written.
using GroupGuard = std::function<void(const QList<AppointmentChange> &written)>;
