#pragma once

#include "clashlines.h"
#include "data/appointment.h"

#include <QList>
#include <QString>
#include <functional>

struct RegionalSettings;

// A booking about to be written that shares time with another booking of its resource.
struct Clash
{
    Appointment booking;
    Appointment other;
};

// The list a question shows, a line a clash ("04-03-2024 10:00-11:00 Bo (overlapper 10:30-11:30
// Alma)"): the first clashesNamed of them, then "og 5 flere" for the rest.
QString clashList(
    const QList<Clash> &clashes, const RegionalSettings &regional, const std::function<QString(int)> &texts);

// The two name the same clash in a question: the same times and headings, whatever keys the
// rows were given.
bool sameShown(const Clash &a, const Clash &b);
