#pragma once

// What every file operation of the program shares: the reasons a file cannot
// be written, in Japanese, and the outcome of an operation; reading whole
// files and making folders. Writing goes through filewriter.h.

#include <QByteArray>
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
    /// another program changed (made, removed) the file since it was read,
    /// so it is not overwritten (writeFiles())
    ChangedMeanwhile,
    /// the file has other names (hard links), which replacing it would leave
    /// with the old content (writeFiles())
    HardLinked,
};

/// The error the system gave for the call that just failed: errno on POSIX
/// systems, GetLastError() on Windows. Qt keeps no code, only its English
/// text, so it is read straight after the call.
int lastSystemError();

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
