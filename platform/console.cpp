#include "platform/console.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>
#endif

#include <QtGlobal>

namespace tsuzuri::platform {

bool attachParentConsole()
{
#ifdef Q_OS_WIN
    // Handles given at start (QProcess, "tsuzuri --help > file") already
    // lead somewhere; a console window of our own means the same.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESTDHANDLES) || GetConsoleWindow())
        return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // The C streams were set up before there was a console: point them at it.
    FILE *ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
    return true;
#else
    return true;
#endif
}

} // namespace tsuzuri::platform
