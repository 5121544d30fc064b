/*
 * Turns system error codes into the reasons a user is shown, makes folders and reads whole files.
 * makeFolders() and readWholeFile() fetch the code with lastSystemError() right after a Qt call
 * fails, and fileFailureOf() sorts it into a kind. makeFolders() takes its wording from
 * fileFailureReason(), while readWholeFile() words its own, since those texts speak of writing.
 * The one state kept between calls is the counter of opened files.
 */
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

#include <atomic>

using namespace Qt::StringLiterals;

namespace tsuzuri::platform {

int lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

FileFailure fileFailureOf(int code)
{
    switch (code) {
#ifdef Q_OS_WIN
    case ERROR_ACCESS_DENIED:
        return FileFailure::NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return FileFailure::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFailure::DiskFull;
    case ERROR_PATH_NOT_FOUND:
        return FileFailure::MissingFolder;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return FileFailure::RefusedName;
    case ERROR_WRITE_PROTECT:
        return FileFailure::ReadOnlyDrive;
#else
    case EACCES:
    case EPERM:
        return FileFailure::NoPermission;
    case ETXTBSY:
        return FileFailure::InUse;
    case ENOSPC:
#ifdef EDQUOT
    // Going over a quota counts as a full disk; the guard is for systems that do not define this
    // code.
    case EDQUOT:
#endif
        return FileFailure::DiskFull;
    // Creating a file gives ENOENT when a folder on its path is missing, hence the folder and not
    // the file.
    case ENOENT:
    case ENOTDIR:
        return FileFailure::MissingFolder;
    case ENAMETOOLONG:
    case EILSEQ:
        return FileFailure::RefusedName;
    case EROFS:
        return FileFailure::ReadOnlyDrive;
#endif
    default:
        return FileFailure::Other;
    }
}

QString fileFailureReason(FileFailure kind, const QString &systemText)
{
    switch (kind) {
    case FileFailure::NoPermission:
        return u"ここに書き込む権限がありません。"_s;
    case FileFailure::ReadOnlyFile:
        return u"ファイルが読み取り専用になっています。"_s;
    case FileFailure::InUse:
        return u"ほかのプログラムがファイルを使用中です。"_s;
    case FileFailure::DiskFull:
        return u"ディスクの空き容量が足りません。"_s;
    case FileFailure::MissingFolder:
        return u"保存先のフォルダが見つかりません。"_s;
    case FileFailure::RefusedName:
        return u"このファイル名はシステムで使えません。"_s;
    case FileFailure::ReadOnlyDrive:
        return u"このドライブには書き込めません（書き込み禁止）。"_s;
    case FileFailure::ChangedMeanwhile:
        return u"読み込んだ後に、ほかのプログラムがこのファイルを書き換えました。"_s;
    case FileFailure::HardLinked:
        return u"このファイルにはほかの名前（ハードリンク）があり、置き換えるとそちらは古い内容のま"
               u"ま"
               u"残るため、書き込みません。"_s;
    // Listed in place of a default, so that a compiler can warn when a new kind has no text here.
    case FileFailure::Other:
        break;
    }
    return systemText;
}

namespace {
// Atomic, so that reads on several threads are all counted.
std::atomic<quint64> reads{0};
} // namespace

FileResult makeFolders(const QString &path)
{
    // mkpath() also succeeds when the folder already exists.
    if (QDir().mkpath(path))
        return FileResult::success(path);
    // Taken before any string is built, as later calls may overwrite the system's error value.
    const int code = lastSystemError();
    const FileFailure kind = fileFailureOf(code);
    return FileResult::failure(path, fileFailureReason(kind, qt_error_string(code)), kind);
}

quint64 wholeFileReads()
{
    return reads.load();
}

FileResult readWholeFile(const QString &path, QByteArray &bytes)
{
    // Links are followed: one to a plain file passes, a dangling one counts as not found.
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(path, QStringLiteral("ファイルが見つかりません"));
    if (!info.isFile())
        return FileResult::failure(path, QStringLiteral("通常のファイルではありません"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Of the common reasons only these two stop a read.
        const FileFailure kind = fileFailureOf(lastSystemError());
        const QString reason = kind == FileFailure::NoPermission ? u"読み取る権限がありません"_s
                               : kind == FileFailure::InUse
                                   ? u"ほかのプログラムがファイルを使用中です"_s
                                   : file.errorString();
        return FileResult::failure(path, u"ファイルを開けません（%1）"_s.arg(reason), kind);
    }
    // A failed open is not counted, but a read that breaks off later is.
    reads.fetch_add(1);
    // readAll() returns whatever it got even after an error, so the data waits in a local until
    // error() has been checked.
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(
            path, QStringLiteral("ファイルを読めません（%1）").arg(file.errorString()));
    bytes = std::move(content);
    return FileResult::success(path);
}

} // namespace tsuzuri::platform
