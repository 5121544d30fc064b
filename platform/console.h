#pragma once

#include <QByteArray>
#include <QString>

namespace tsuzuri::platform {

/// Shows @p text, the answer to --help or --version or a complaint about the
/// command line (@p error), before any window exists. Elsewhere it goes to
/// standard output (or standard error). A Windows program of the GUI
/// subsystem has no console of its own: the text goes to the output handle
/// it was given (a pipe, a file, wine's terminal), else into the console of
/// the program that started it, else, when there is neither (started from
/// Explorer), into a message box.
void showCommandLineText(const QString &text, bool error);

/// Writes @p bytes to standard output as they are (a diff of a file's own
/// bytes, for patch), where showCommandLineText() would convert text to the
/// system's encoding. On Windows a console, which takes text rather than
/// bytes, is given them decoded as UTF-8; with no standard output at all,
/// they are shown as showCommandLineText() shows text.
void writeStandardOutput(const QByteArray &bytes);

} // namespace tsuzuri::platform
