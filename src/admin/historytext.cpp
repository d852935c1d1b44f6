/*
 * Turns a change-log record into the history window's words. changeKindText picks the number of
 * the text that names the change, versionText writes one side of the change, and restoreKind tells
 * what the restore button would do with the record. onlyNumberDiffers lets changeKindText tell a
 * renumbering from an edit.
 */
#include "historytext.h"

#include "data/changecontext.h"

#include <QLocale>

namespace {

// True when both versions exist and only the resource number changed. For a resource the name must
// stay the same; for an appointment, before takes after's resource and every other compared field
// must then match. Example: resource 3 becomes 5 with the same times and heading, which gives
// true.
bool onlyNumberDiffers(const ChangeRecord &r)
{
    if (r.isResource()) {
        const std::optional<RecordedResource> before = r.resourceBefore();
        const std::optional<RecordedResource> after = r.resourceAfter();
        return before && after && before->number != after->number && before->name == after->name;
    }
    std::optional<Appointment> before = r.appointmentBefore();
    const std::optional<Appointment> after = r.appointmentAfter();
    if (!before || !after || before->resource == after->resource)
        return false;
    before->resource = after->resource;
    return before->start == after->start && before->end == after->end && before->heading == after->heading
        && before->notes == after->notes && before->colour == after->colour && before->key == after->key;
}

bool isResourceCommand(const QString &command)
{
    return command == ChangeCommands::removeResource || command == ChangeCommands::restoreResource;
}

} // namespace

int changeKindText(const ChangeRecord &r)
{
    using namespace HistoryText;
    // Checked first, so a resource whose number alone changed reads as renumbered whatever the
    // command. An appointment reads so only under a resource's removal or restore.
    if (r.operation == QLatin1String("update") && onlyNumberDiffers(r)
        && (r.isResource() || isResourceCommand(r.command)))
        return Renumbered;
    // Undo and redo win over the operation, so an undone creation that deletes the row reads as
    // undone rather than deleted.
    if (r.command == ChangeCommands::undo)
        return Undone;
    if (r.command == ChangeCommands::redo)
        return Redone;
    if (r.command == ChangeCommands::restore || r.command == ChangeCommands::restoreResource)
        return Restored;
    if (r.operation == QLatin1String("insert"))
        return Created;
    if (r.operation == QLatin1String("delete"))
        return Deleted;
    // A resource update with a new name, not just a new number, is a renaming.
    if (r.isResource()) {
        const std::optional<RecordedResource> before = r.resourceBefore();
        const std::optional<RecordedResource> after = r.resourceAfter();
        if (before && after && before->name != after->name)
            return Renamed;
    }
    if (r.command == ChangeCommands::move)
        return Moved;
    if (r.command == ChangeCommands::resize)
        return Resized;
    return Edited;
}

QString versionText(
    const ChangeRecord &record, bool after, const RegionalSettings &regional, const TextLookup &texts)
{
    // A resource version is looked for first; an appointment's version is read only where that
    // side has no resource.
    if (const std::optional<RecordedResource> res = after ? record.resourceAfter() : record.resourceBefore())
        return QStringLiteral("%1 %2: %3").arg(texts(HistoryText::Resource)).arg(res->number).arg(res->name);
    const std::optional<Appointment> a = after ? record.appointmentAfter() : record.appointmentBefore();
    if (!a)
        return {};
    return QStringLiteral("%1 %2-%3, %4: %5")
        .arg(regional.formatShortDate(a->start.date()), regional.formatShortTime(a->start.time()),
            regional.formatShortTime(a->end.time()), QString::number(a->resource), a->heading);
}

RestoreKind restoreKind(const ChangeRecord &record)
{
    // A resource removal without a change id has nothing to undo as a whole.
    if (record.command == ChangeCommands::removeResource)
        return record.changeId.isEmpty() ? RestoreKind::None : RestoreKind::Resource;
    // An appointment's version from a resource's restore holds a number that meant another
    // resource then; the deletion itself is what is undone.
    if (record.isAppointment() && record.command != ChangeCommands::restoreResource)
        return RestoreKind::Appointment;
    return RestoreKind::None;
}
