#pragma once

// Making a file read-only in a way that stops this very process, for the
// tests of what the user is told when a write fails. As root on Linux the
// permission bits stop nothing, so the calling thread first gives up the
// capabilities that override them, as an ordinary user's program runs
// without them; that cannot be undone, so call it only from test programs
// whose other tests do not need them.

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif
#endif

namespace tsuzuri::testing {

#ifndef Q_OS_WIN
/// Drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the calling thread
/// (effective and permitted: access(2) takes the permitted set for root).
inline bool dropPermissionOverride()
{
    if (geteuid() != 0)
        return true;
#ifndef __linux__
    return false;
#else
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
#endif
}
#endif

/// Marks @p path read-only as the system's file manager would (the
/// read-only attribute on Windows, no write permission elsewhere), so that
/// this process cannot write it. False when that cannot be had here.
inline bool makeReadOnly(const QString &path)
{
#ifdef Q_OS_WIN
    return SetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                              FILE_ATTRIBUTE_READONLY);
#else
    return dropPermissionOverride() &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
#endif
}

/// Undoes makeReadOnly(), so that the test's temporary folder can go.
inline void makeWritable(const QString &path)
{
#ifdef Q_OS_WIN
    SetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                       FILE_ATTRIBUTE_NORMAL);
#else
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
#endif
}

} // namespace tsuzuri::testing
