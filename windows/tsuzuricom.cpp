// tsuzuri.com: the console form of TSUZURI for scripts. A command prompt
// and PowerShell find it before tsuzuri.exe (.COM comes first in PATHEXT)
// and, since it is a console program, wait for it and get its status, which
// a window program gives them none of. It starts tsuzuri.exe from its own
// folder with the command line it was given and its own standard handles
// (the console, or the pipes and files it was redirected to), so that what
// the program prints goes straight to where this one's would, waits for it
// and returns its exit status.
//
// Built without the C runtime (its start-up would parse the command line,
// which is handed on untouched): only kernel32.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

HANDLE child = nullptr;

// Ctrl+C and Ctrl+Break at the console, or the console closed: the program
// ends with the stub, as a console program would, and the stub returns its
// status once it is gone. The program is a window program, not attached to
// the console, so the system sends it nothing of its own.
BOOL WINAPI onControl(DWORD)
{
    if (child)
        TerminateProcess(child, STATUS_CONTROL_C_EXIT);
    return TRUE;
}

// What the program's start-up would print, in the console's own characters
// or, for a pipe or a file, the system's code page, as the program does.
void say(const wchar_t *text)
{
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    int length = lstrlenW(text);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, text, DWORD(length), &written, nullptr);
        return;
    }
    char bytes[1024];
    length = WideCharToMultiByte(CP_ACP, 0, text, length, bytes, sizeof bytes, nullptr, nullptr);
    if (length > 0)
        WriteFile(err, bytes, DWORD(length), &written, nullptr);
}

void *allocate(SIZE_T bytes)
{
    return HeapAlloc(GetProcessHeap(), 0, bytes);
}

// The full path of this program, however long.
wchar_t *ownPath()
{
    for (DWORD size = MAX_PATH;; size *= 2) {
        auto *path = static_cast<wchar_t *>(allocate(size * sizeof(wchar_t)));
        if (!path)
            return nullptr;
        const DWORD n = GetModuleFileNameW(nullptr, path, size);
        if (n == 0)
            return nullptr;
        if (n < size)
            return path;
        HeapFree(GetProcessHeap(), 0, path);
        if (size >= 32768)
            return nullptr;
    }
}

// The command line after its program part, as the system's own parsing of
// the first argument takes it: to the closing quote when it starts with one,
// else to the first space or tab. The rest is handed on as it was typed, so
// that every argument reaches the program quoted as the caller quoted it.
const wchar_t *afterProgram(const wchar_t *line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    return line;
}

// @p h as a handle the program may inherit; the handle itself where it is
// none (the program then has none either).
HANDLE inheritable(HANDLE h)
{
    HANDLE copy = nullptr;
    if (h && h != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS))
        return copy;
    return h;
}

DWORD run()
{
    wchar_t *path = ownPath();
    if (!path) {
        say(L"tsuzuri: このプログラムの場所が分かりません。\r\n");
        return 2;
    }
    // tsuzuri.exe in the same folder.
    wchar_t *name = path;
    for (wchar_t *p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    }
    *name = 0;
    const wchar_t program[] = L"tsuzuri.exe";
    const wchar_t *rest = afterProgram(GetCommandLineW());
    // "<folder>tsuzuri.exe" and the rest: a path holds no quote.
    const int folderLength = lstrlenW(path);
    const int length = folderLength + lstrlenW(program) + lstrlenW(rest) + 3;
    auto *exe = static_cast<wchar_t *>(allocate((folderLength + 12) * sizeof(wchar_t)));
    auto *line = static_cast<wchar_t *>(allocate(SIZE_T(length) * sizeof(wchar_t)));
    if (!exe || !line)
        return 2;
    lstrcpyW(exe, path);
    lstrcatW(exe, program);
    lstrcpyW(line, L"\"");
    lstrcatW(line, exe);
    lstrcatW(line, L"\"");
    lstrcatW(line, rest);

    STARTUPINFOW own;
    own.cb = sizeof own;
    GetStartupInfoW(&own);
    STARTUPINFOW start;
    SecureZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES | (own.dwFlags & STARTF_USESHOWWINDOW);
    start.wShowWindow = own.wShowWindow;
    start.hStdInput = inheritable(GetStdHandle(STD_INPUT_HANDLE));
    start.hStdOutput = inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    start.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE));
    PROCESS_INFORMATION started;
    SetConsoleCtrlHandler(onControl, TRUE);
    if (!CreateProcessW(exe, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started)) {
        say(L"tsuzuri: tsuzuri.exe を起動できません。tsuzuri.com "
            L"と同じフォルダーに置いてください。\r\n");
        return 2;
    }
    child = started.hProcess;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(started.hProcess, &status);
    return status;
}

} // namespace

// The entry point the linker is given in place of the C runtime's.
extern "C" void tsuzuriConsole()
{
    ExitProcess(run());
}
