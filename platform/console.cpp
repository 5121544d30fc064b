#include "platform/console.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>
#endif

namespace tsuzuri::platform {

bool attachParentConsole()
{
#ifdef Q_OS_WIN
    // A handle given at start (QProcess, "tsuzuri --help > file", wine's
    // own terminal) already leads somewhere; otherwise the parent's console,
    // when it has one, is where the user typed the command.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool given = out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
    if (!given) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return false;
        // The C streams were set up before there was a console.
        FILE *ignored = nullptr;
        freopen_s(&ignored, "CONOUT$", "w", stdout);
        freopen_s(&ignored, "CONOUT$", "w", stderr);
    }
    // QCommandLineParser shows a message box unless it sees a console window
    // or handles passed in the start-up record; it prints when told to.
    qputenv("QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES", "1");
    return true;
#else
    return true;
#endif
}

} // namespace tsuzuri::platform
