#pragma once

#include <QDateTime>
#include <QVariant>

// Date-times go into the database as wall-clock text "yyyy-MM-dd HH:mm:ss" (the engine's own
// form: SQLite keeps the text, PostgreSQL's TIMESTAMP without time zone reads it), never in a
// regional format, so copies with different regional settings share one file. The value's own
// date() and time() are written, whatever time zone it carries: nothing is converted.
QVariant toSqlDateTime(const QDateTime &value);

// A date-time column in a select list, read as the wall-clock text it holds. Qt's PostgreSQL
// driver would hand a TIMESTAMP over as a local-time QDateTime (with the hour the clocks skip
// moved), and another Qt version as UTC; the text is the same on every engine and version.
QString dateTimeColumn(const QString &column);

// Reads a date-time column as a wall-clock value (see platform/wallclock.h); an empty or
// unreadable value gives the zero date, 30 December 1899.
QDateTime fromSqlDateTime(const QVariant &value);

QDateTime zeroDateTime();
