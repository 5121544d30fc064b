#pragma once

namespace tsuzuri::platform {

/// Makes the program's standard output and error reach the console it was
/// started from, for text printed before any window (--help, --version).
/// A Windows program of the GUI subsystem gets no console of its own: when
/// it was given no output handle (a pipe, a file), it attaches to its
/// parent's console and writes there, and tells QCommandLineParser to print
/// rather than show a box. Returns false when there is neither a handle nor
/// a console to attach to; QCommandLineParser then shows its text in a
/// message box. Elsewhere the standard streams are always there and this
/// does nothing.
bool attachParentConsole();

} // namespace tsuzuri::platform
