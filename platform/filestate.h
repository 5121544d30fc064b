#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tsuzuri::platform {

/// What tells one state of a file or folder from another without reading
/// it: its size, its modification and status-change times and, where the
/// system gives one, its file id (the device and inode number, or the
/// volume and file index on Windows). An editor that saves in place changes
/// the times, one that saves by renaming a new file into place the file id
/// as well; a folder's times change when a name in it is added, removed or
/// renamed.
struct FileState
{
    bool exists = false;
    qint64 size = -1;
    QDateTime modified; ///< UTC
    QDateTime changed;  ///< UTC
    /// The system's identity of the file; empty where it gives none.
    QByteArray id;

    bool operator==(const FileState &o) const
    {
        return exists == o.exists && size == o.size && modified == o.modified &&
               changed == o.changed && id == o.id;
    }
    bool operator!=(const FileState &o) const { return !(*this == o); }
};

/// The state of the file or folder at @p path now (symbolic links followed);
/// exists is false when nothing is there.
FileState fileState(const QString &path);

} // namespace tsuzuri::platform
