#pragma once

namespace tsuzuri::platform {

/// Makes the program's standard output and error reach the console it was
/// started from, for text printed before any window (--help, --version).
/// A Windows program of the GUI subsystem gets no console of its own: when
/// its handles were not redirected (by a pipe or a file), it attaches to its
/// parent's console and writes there. Returns false when there is neither a
/// redirected handle nor a console to attach to; the text is then best shown
/// in a message box (QCommandLineParser does so on Windows). Elsewhere the
/// standard streams are always there and this does nothing.
bool attachParentConsole();

} // namespace tsuzuri::platform
