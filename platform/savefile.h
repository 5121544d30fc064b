#pragma once

#include <QByteArray>
#include <QString>

namespace tsuzuri::platform {

/// The outcome of a file operation: on failure the file's path and the
/// system's reason, for the message the user is shown.
struct FileResult
{
    bool ok = true;
    QString path;
    QString reason;

    static FileResult success(const QString &path) { return {true, path, {}}; }
    static FileResult failure(const QString &path, const QString &reason)
    {
        return {false, path, reason};
    }
    explicit operator bool() const { return ok; }
};

/// Writes @p bytes as the whole content of @p path, all or nothing: an older
/// file of that name stays as it was unless the new one is complete, and no
/// cut file is ever left (a short write, such as on a full disk, is a failure).
FileResult writeWholeFile(const QString &path, const QByteArray &bytes);

/// Reads the whole content of the plain file @p path into @p bytes. A missing
/// file, anything that is not a plain file (a folder, FIFO or device, which
/// could wait or run for ever when read), and a file that cannot be opened or
/// read are failures with the reason in Japanese; @p bytes is then unchanged.
FileResult readWholeFile(const QString &path, QByteArray &bytes);

} // namespace tsuzuri::platform
