#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

#include <atomic>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri::platform {

namespace {

// The error the system gave for the call that just failed. Qt keeps no
// code, only its English text, so it is read straight after the call.
int lastSystemError()
{
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

bool isReadOnlyFile(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    const DWORD attributes = GetFileAttributesW(
        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(info.absoluteFilePath()).utf16()));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
#else
    return !info.isWritable();
#endif
}

#ifdef Q_OS_WIN
// Whether another program holds the file open so that it cannot be replaced:
// the replacement needs delete access, which a handle opened without
// FILE_SHARE_DELETE (as most programs open files) refuses. The probe asks
// for that access and shares everything, so it changes nothing.
bool heldByAnother(const QFileInfo &info)
{
    const HANDLE h = CreateFileW(
        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(info.absoluteFilePath()).utf16()),
        DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Characters no Windows file name may hold.
bool hasRefusedCharacter(const QString &name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
            return true;
    return false;
}
#endif

// Why writing @p path failed with the system error @p code: what the file
// and its folder show first, as it does not depend on which call failed,
// then the error itself.
FileFailure diagnoseWrite(const QString &path, int code)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return FileFailure::MissingFolder;
#ifdef Q_OS_WIN
    if (hasRefusedCharacter(info.fileName()))
        return FileFailure::RefusedName;
#endif
    if (info.isFile() && isReadOnlyFile(info))
        return FileFailure::ReadOnlyFile;
#ifdef Q_OS_WIN
    if (info.isFile() && heldByAnother(info))
        return FileFailure::InUse;
#endif
    return fileFailureOf(code);
}

FileResult writeFailure(const QString &path, int code, const QString &systemText)
{
    const FileFailure kind = diagnoseWrite(path, code);
    return FileResult::failure(path, fileFailureReason(kind, systemText), kind);
}

} // namespace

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
    case EDQUOT:
#endif
        return FileFailure::DiskFull;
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
    case FileFailure::Other:
        break;
    }
    return systemText;
}

FileResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that every byte goes through the write() checked below:
    // a buffered small file is only flushed inside commit(), which Qt 6.4
    // reports as success even when the flush was cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int code = lastSystemError();
        return writeFailure(path, code, file.errorString());
    }
    // Qt 6.4 can report a short write on a full disk without an error and
    // then commit the cut file, so the count is checked here.
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const int code = lastSystemError();
        const QString systemText =
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : u"書き込みが途中で止まりました (%1 / %2 バイト)"_s.arg(written < 0 ? 0 : written)
                      .arg(bytes.size());
        file.cancelWriting();
        return writeFailure(path, code, systemText);
    }
    if (!file.commit()) {
        const int code = lastSystemError();
        return writeFailure(path, code, file.errorString());
    }
    return FileResult::success(path);
}

FileResult writeWholeFiles(const QList<QPair<QString, QByteArray>> &files, qsizetype *replaced)
{
    if (replaced)
        *replaced = 0;
    std::vector<std::unique_ptr<QSaveFile>> open;
    open.reserve(size_t(files.size()));
    const auto cancelAll = [&open] {
        for (const auto &file : open)
            file->cancelWriting();
    };
    // As in writeWholeFile(): unbuffered, and every count checked.
    for (const auto &[path, bytes] : files) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int code = lastSystemError();
            cancelAll();
            return writeFailure(path, code, file->errorString());
        }
        const qint64 written = file->write(bytes);
        if (written != bytes.size()) {
            const int code = lastSystemError();
            const QString systemText = file->error() != QFileDevice::NoError
                                           ? file->errorString()
                                           : u"書き込みが途中で止まりました (%1 / %2 バイト)"_s
                                                 .arg(written < 0 ? 0 : written)
                                                 .arg(bytes.size());
            file->cancelWriting();
            cancelAll();
            return writeFailure(path, code, systemText);
        }
        open.push_back(std::move(file));
    }
    for (size_t i = 0; i < open.size(); ++i) {
        if (!open[i]->commit()) {
            const int code = lastSystemError();
            for (size_t j = i + 1; j < open.size(); ++j)
                open[j]->cancelWriting();
            return writeFailure(files.at(qsizetype(i)).first, code, open[i]->errorString());
        }
        if (replaced)
            ++*replaced;
    }
    return FileResult::success(files.isEmpty() ? QString() : files.constLast().first);
}

namespace {
std::atomic<quint64> reads{0};
} // namespace

FileResult makeFolders(const QString &path)
{
    if (QDir().mkpath(path))
        return FileResult::success(path);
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
    reads.fetch_add(1);
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(
            path, QStringLiteral("ファイルを読めません（%1）").arg(file.errorString()));
    bytes = std::move(content);
    return FileResult::success(path);
}

} // namespace tsuzuri::platform
