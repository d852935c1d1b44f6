#pragma once

#include <QString>
#include <optional>

// Which file a path leads to: its device and inode. A file renamed over another, or put back
// after a deletion, is another file at the same path and has another identity.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file at `path` (links followed); none when nothing is there.
std::optional<FileIdentity> fileIdentity(const QString &path);
