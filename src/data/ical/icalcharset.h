#pragma once

#include <QByteArray>

// A calendar file as UTF-8 bytes, which libical reads. iCalendar is UTF-8 by the standard, but
// older programs write their own character set: a byte-order mark decides first (UTF-8,
// UTF-16), then a CHARSET parameter naming another set (as Outlook writes it), then whether the
// bytes are UTF-8 at all; bytes that are not are read as Windows-1252, the superset of Latin-1
// that Windows programs write. UTF-8 bytes are passed on as they are, since a folded line may
// split a character that only the unfolding joins again. Line ends come back as "\n", whatever
// they were (CR LF, LF or CR), and the lines keep their numbers.
// Throws CalendarFileError when a CHARSET parameter names a set that cannot be read.
QByteArray calendarFileAsUtf8(const QByteArray &bytes);
