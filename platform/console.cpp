#include "platform/console.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#endif

namespace tsuzuri::platform {

#ifdef Q_OS_WIN
namespace {

bool usable(HANDLE h)
{
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// A console takes the text as it is; a pipe or a file gets the bytes of the
// system's ANSI code page, as a console program's output would be.
bool writeTo(HANDLE h, const QString &text)
{
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(h, &mode))
        return WriteConsoleW(h, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()),
                             &written, nullptr);
    const QByteArray bytes = text.toLocal8Bit();
    return WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
           written == DWORD(bytes.size());
}

} // namespace
#endif

void showCommandLineText(const QString &text, bool error)
{
#ifdef Q_OS_WIN
    // Qt's own parser would show a box whenever the start-up record names no
    // handles, which is also the case for a console or wine's terminal.
    HANDLE h = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (usable(h) && writeTo(h, text))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool shown = usable(h) && writeTo(h, text);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        FreeConsole();
        if (shown)
            return;
    }
    const QString title = QCoreApplication::applicationName();
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
                reinterpret_cast<const wchar_t *>(title.utf16()),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND |
                    (error ? MB_ICONERROR : MB_ICONINFORMATION));
#else
    FILE *stream = error ? stderr : stdout;
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
#endif
}

void writeStandardOutput(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (usable(h) && !GetConsoleMode(h, &mode) &&
        WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
        written == DWORD(bytes.size()))
        return;
    showCommandLineText(QString::fromUtf8(bytes), false);
#else
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
#endif
}

} // namespace tsuzuri::platform
