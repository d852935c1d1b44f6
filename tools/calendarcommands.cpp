/*
 * Parses the shared arguments of export-ics and import-ics into an Arguments value, where a
 * non-empty error stops the command and prints the usage. It then opens the database named by a
 * folder or a connection string. Export writes through QSaveFile, so a failure leaves the target
 * untouched; import reads the whole file first, then books it into exactly one resource. Any
 * MirvoError becomes a message and exit code 1.
 */
#include "calendarcommands.h"

#include "appointments/colourpicker.h"
#include "data/connection.h"
#include "data/ical/calendarexport.h"
#include "data/ical/calendarfileerror.h"
#include "data/ical/calendarimport.h"
#include "data/ical/icalwriter.h"
#include "data/openinghoursrow.h"
#include "platform/errors.h"
#include "platform/wallclock.h"
#include "schedule/alldayhours.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "mirvo-db: %s\n", qPrintable(message));
    return 1;
}

// The arguments both commands share: the database, named by its folder or --server, and the file.
struct Arguments
{
    // Empty when the database is named by --server.
    QString folder;
    std::optional<QString> server;
    // Collected from each --resource; import needs exactly one.
    QList<int> resources;
    std::optional<QDate> from;
    std::optional<QDate> to;
    // Set only by --dry-run, which only import accepts.
    bool dryRun = false;
    QString file;
    // Non-empty means parsing failed; it holds only the last error found.
    QString error;
};

std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // A negative number fails like non-numeric text: "12" gives 12, "-3" and "x" give nothing.
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

Arguments parse(const QStringList &args, bool exporting)
{
    Arguments a;
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // An option given as the last argument has no value, so it falls through to the later
        // branches and ends as an unexpected argument.
        const bool hasValue = i + 1 < args.size();
        // A second --server also falls through and is reported as unexpected.
        if (arg == QLatin1String("--server") && hasValue && !a.server) {
            a.server = args.at(++i);
        } else if (arg == QLatin1String("--resource") && hasValue) {
            const std::optional<int> n = number(args.at(++i));
            if (!n) {
                a.error = QStringLiteral("--resource takes a resource number, not %1").arg(args.at(i));
                return a;
            }
            a.resources << *n;
        } else if (exporting && (arg == QLatin1String("--from") || arg == QLatin1String("--to"))
            && hasValue) {
            const QDate date = QDate::fromString(args.at(++i), Qt::ISODate);
            if (!date.isValid()) {
                a.error = QStringLiteral("%1 takes a date as YYYY-MM-DD, not %2").arg(arg, args.at(i));
                return a;
            }
            (arg == QLatin1String("--from") ? a.from : a.to) = date;
        } else if (!exporting && arg == QLatin1String("--dry-run")) {
            a.dryRun = true;
        } else if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("-")) {
            plain << arg;
        } else {
            a.error = QStringLiteral("unexpected argument %1").arg(arg);
            return a;
        }
    }
    // The plain arguments are the folder then the file, or only the file with --server: "FOLDER
    // out.ics" passes, "out.ics" alone does not.
    if (plain.size() != (a.server ? 1 : 2)) {
        a.error = QStringLiteral("name the database (FOLDER or --server CONNINFO) and the file");
        return a;
    }
    if (!a.server)
        a.folder = plain.takeFirst();
    a.file = plain.takeFirst();
    // These two checks can both set the error; the later one wins.
    if (!exporting && a.resources.size() != 1)
        a.error = QStringLiteral("name the resource to import into with one --resource N");
    // Equal dates pass; only --to strictly before --from is refused.
    if (a.from && a.to && *a.to < *a.from)
        a.error = QStringLiteral("--to is before --from");
    return a;
}

void open(Connection &connection, const Arguments &a)
{
    if (a.server)
        connection.openServer(*a.server);
    else
        connection.openSqliteFile(QDir(a.folder).filePath(QStringLiteral("DbPlanner.Mdb")));
}

} // namespace

int exportIcs(const QStringList &args)
{
    const Arguments a = parse(args, true);
    if (!a.error.isEmpty())
        return fail(a.error + QLatin1Char('\n') + QStringLiteral("usage:\n" CALENDAR_USAGE));
    ExportFilter filter;
    filter.resources = a.resources;
    filter.from = a.from;
    filter.to = a.to;
    try {
        Connection connection;
        // The database opens before the output file, so a failed connection never creates the
        // file.
        open(connection, a);
        // Written beside the file and put in its place at the end: a failure leaves no half file.
        QSaveFile out(a.file);
        // Returning here still destroys the Connection, since the return leaves the try scope.
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write %1: %2").arg(a.file, out.errorString()));
        // The machine's zone and the current UTC time are handed to the export along with the
        // filter.
        const qint64 count = exportCalendar(
            connection.database(), filter, out, machineZoneId(), QDateTime::currentDateTimeUtc());
        // Only a successful commit puts the new file in place of the old one.
        if (!out.commit())
            return fail(QStringLiteral("cannot write %1: %2").arg(a.file, out.errorString()));
        std::printf("wrote %lld events to %s\n", count, qPrintable(QDir::toNativeSeparators(a.file)));
    } catch (const MirvoError &e) {
        return fail(e.message());
    }
    return 0;
}

int importIcs(const QStringList &args)
{
    const Arguments a = parse(args, false);
    if (!a.error.isEmpty())
        return fail(a.error + QLatin1Char('\n') + QStringLiteral("usage:\n" CALENDAR_USAGE));
    // The calendar file is read before the database is opened, so an unreadable file fails without
    // touching the database.
    QFile file(a.file);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(a.file, file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        Connection connection;
        open(connection, a);
        const OpeningHours hours = loadOpeningHours(OpeningHoursRow(connection.database()).readTimes(), true);
        ImportOptions options;
        options.resource = a.resources.first();
        // The opening hours are captured by value, so the callback holds its own copy of them.
        options.dayHours = [hours](const QDate &date) { return allDaySpan(hours, date); };
        // Events are considered up to midnight two years from today.
        options.horizon = wallClock(QDate::currentDate().addYears(2), QTime(0, 0));
        options.colour = ColourPicker::SkyBlue;
        options.dryRun = a.dryRun;
        const ImportCounts c = importCalendar(connection.database(), bytes, options);
        // The optional counts are printed only when non-zero, all on the same line, which is ended
        // below.
        std::printf("%s: %d new, %d changed, %d unchanged", a.dryRun ? "would import" : "imported", c.added,
            c.changed, c.unchanged);
        if (c.keptEdited)
            std::printf(", %d kept as changed in the planner", c.keptEdited);
        if (c.keptDeleted)
            std::printf(", %d kept deleted as in the planner", c.keptDeleted);
        if (c.cancelled)
            std::printf(", %d cancelled and not booked", c.cancelled);
        std::printf("%s\n", a.dryRun ? "; nothing was written" : "");
    } catch (const CalendarFileError &e) {
        return fail(QStringLiteral("%1 is refused, nothing was imported: %2").arg(a.file, e.message()));
    } catch (const MirvoError &e) {
        return fail(QStringLiteral("nothing was imported: %1").arg(e.message()));
    }
    return 0;
}
