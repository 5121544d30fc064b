#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace tsuzuri::platform {

/// The common reasons why a file cannot be written, which the user is told
/// in Japanese. Other is any other reason; the system's own text tells it.
enum class FileFailure {
    Other,
    NoPermission,  ///< the user may not write there
    ReadOnlyFile,  ///< the file is marked read-only
    InUse,         ///< another program holds the file open
    DiskFull,      ///< no room left on the disk (or over the quota)
    MissingFolder, ///< the folder the file goes into does not exist
    RefusedName,   ///< the system refuses the file's name (its length, a character)
    ReadOnlyDrive, ///< the disk or drive takes no writes at all
};

/// Which common reason the system error @p code stands for: an errno value
/// on POSIX systems, a GetLastError() value on Windows.
FileFailure fileFailureOf(int code);

/// The reason to show the user: the Japanese text of @p kind, or for Other
/// the system's own @p systemText.
QString fileFailureReason(FileFailure kind, const QString &systemText);

/// The outcome of a file operation: on failure the file's path and the
/// reason, for the message the user is shown.
struct FileResult
{
    bool ok = true;
    QString path;
    QString reason;
    FileFailure kind = FileFailure::Other;

    static FileResult success(const QString &path) { return {true, path, {}, FileFailure::Other}; }
    static FileResult failure(const QString &path, const QString &reason,
                              FileFailure kind = FileFailure::Other)
    {
        return {false, path, reason, kind};
    }
    explicit operator bool() const { return ok; }
};

/// Writes @p bytes as the whole content of @p path, all or nothing: an older
/// file of that name stays as it was unless the new one is complete, and no
/// cut file is ever left (a short write, such as on a full disk, is a failure).
/// A failure's reason is in Japanese for the common cases (FileFailure),
/// worked out from the state of the file and its folder and the system's
/// error; otherwise it is the system's own text.
FileResult writeWholeFile(const QString &path, const QByteArray &bytes);

/// Writes several files as writeWholeFile() writes one, all or nothing as far
/// as the system allows: every new file is written beside its old one first,
/// and only when all of them are complete is each put in place, one rename
/// each. A failure before that leaves every old file as it was; the result
/// names the file and the reason. Should a rename fail after others were
/// done, @p replaced (when given) counts the files already in place.
FileResult writeWholeFiles(const QList<QPair<QString, QByteArray>> &files,
                           qsizetype *replaced = nullptr);
/// Makes the folder @p path with every missing parent. A failure names the
/// folder and gives the reason as for a file (fileFailureReason()), the
/// system's own text for the uncommon ones.
FileResult makeFolders(const QString &path);

/// Reads the whole content of the plain file @p path into @p bytes. A missing
/// file, anything that is not a plain file (a folder, FIFO or device, which
/// could wait or run for ever when read), and a file that cannot be opened or
/// read are failures with the reason in Japanese; @p bytes is then unchanged.
FileResult readWholeFile(const QString &path, QByteArray &bytes);

/// How many files readWholeFile() has opened for reading since the program
/// started, so that a caller can tell (and a test can see) that a file was
/// not read again.
quint64 wholeFileReads();

} // namespace tsuzuri::platform
