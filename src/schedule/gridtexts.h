#pragma once

#include "appointmentitem.h"
#include "platform/regionalsettings.h"

#include <QDate>
#include <QString>
#include <QTime>

// The texts the grid gives beyond its painting: the tooltip of a block and the names a screen
// reader speaks for a cell or a block. Dates and times follow the regional settings.

// The weekday and the long date, "Monday 14 December 2026"; a long format that names the
// weekday itself is used as it stands.
QString spokenDate(const QDate &date, const RegionalSettings &regional);
// "10:00–10:30" in the regional short time format.
QString timeSpan(const QTime &start, const QTime &end, const RegionalSettings &regional);

// "Monday 14 December 2026, 10:00–10:30, Anne Holm"; no resource part when `resource` is empty.
QString cellName(const QDate &date, const QTime &start, const QTime &end, const QString &resource,
    const RegionalSettings &regional);
// What the block's tooltip says without its text: "heading, Monday 14 December 2026, 10:00–11:00,
// Anne Holm"; a block over several days gives its first and last date and time. No resource
// part when `resource` is empty.
QString blockName(const AppointmentItem &item, const QString &resource, const RegionalSettings &regional);

// Heading, date, start-end, resource and customer (each when not empty), the series' rule for an
// occurrence of a repeating booking, and the first `maxTextLines` lines of the text, one a line;
// "…" stands for the lines left out. A block over several days has its first and last date and
// time on one line.
QString blockToolTipText(const AppointmentItem &item, const QString &resource,
    const RegionalSettings &regional, int maxTextLines = 5);
// The same as rich text for QToolTip: every text escaped so it shows literally, the heading bold.
QString blockToolTipHtml(const AppointmentItem &item, const QString &resource,
    const RegionalSettings &regional, int maxTextLines = 5);
