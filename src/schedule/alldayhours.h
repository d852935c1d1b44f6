#pragma once

#include "data/ical/importedbooking.h"
#include "openinghours.h"

// The hours an all-day event from another calendar is booked over: the opening hours of its
// day, or on a day the business is closed 08:00 to 16:00, a working day's hours where none
// are set, so that the event still shows and nothing of it is lost.
DaySpan allDaySpan(const OpeningHours &hours, const QDate &date);
