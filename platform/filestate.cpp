// The state of a file, to tell whether it changed; see filestate.h.
#include "platform/filestate.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace tsuzuri::platform {

namespace {

QByteArray fileId(const QString &path)
{
    QByteArray id;
#ifdef Q_OS_WIN
    // Backup semantics let a folder be opened as well; no access is asked
    // for, so a file another program holds open is looked at all the same.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return id;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
        const DWORD parts[] = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
        id = QByteArray(reinterpret_cast<const char *>(parts), sizeof(parts));
    }
    CloseHandle(handle);
#else
    struct stat info;
    if (stat(QFile::encodeName(path).constData(), &info) == 0) {
        const unsigned long long parts[] = {static_cast<unsigned long long>(info.st_dev),
                                            static_cast<unsigned long long>(info.st_ino)};
        id = QByteArray(reinterpret_cast<const char *>(parts), sizeof(parts));
    }
#endif
    return id;
}

} // namespace

FileState fileState(const QString &path)
{
    FileState state;
    const QFileInfo info(path);
    state.exists = info.exists();
    if (!state.exists)
        return state;
    state.size = info.size();
    state.modified = info.lastModified().toUTC();
    state.changed = info.metadataChangeTime().toUTC();
    state.id = fileId(path);
    return state;
}

} // namespace tsuzuri::platform
