#pragma once

// `tsuzuri update`, `tsuzuri check` and `tsuzuri new`: the read-mes of a
// release brought up to date (or made) from a script, with no window and no
// question. Each file is opened into a record as the wizard opens it, the
// options change the record by the fields' meaning, and planFinish() says
// what 完了 with 更新する would write (for new, what 完了 writes where no file
// stands); every question the wizard would ask is a message and an exit
// status. What check finds is data (scriptreport.h), printed as text, as
// GitHub Actions annotations or as JSON lines.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tsuzuri {

/// The exit statuses, as --help, the README and the manual pages list them.
enum ScriptStatus {
    ScriptDone = 0,        ///< done, or nothing to change
    ScriptWouldChange = 1, ///< check: a file would change
    /// wrong usage; a file that cannot be read or written; new: a file
    /// standing at the path (without --force)
    ScriptUsage = 2,
    ScriptCannotUpdate = 3, ///< not a read-me TSUZURI can update; a field that is not there
    ScriptLossy = 4,        ///< characters code page 932 cannot hold (without --lossy)
};

/// Where the command's texts go: @p out the help, the diffs and the reports
/// of --format github and json, @p outBytes
/// a diff of a file's own bytes (standard output, as they are), @p err the
/// reasons of a failure and the lines that tell what was done. Each call is
/// one or more whole lines.
struct ScriptOutput
{
    std::function<void(const QString &)> out;
    std::function<void(const QString &)> err;
    // Last, so that {out, err} still means what it says: a QString function
    // takes a QByteArray too, and would compile in the wrong place.
    std::function<void(const QByteArray &)> outBytes;
};

/// Whether @p arguments (the program's name first) ask for one of the
/// commands: "update", "check" or "new" as the first argument.
bool isScriptCommand(const QStringList &arguments);

/// Runs the command that @p arguments (the program's name first, then
/// "update", "check" or "new") ask for and returns its exit status.
int runScriptCommand(const QStringList &arguments, const ScriptOutput &output);

/// The text of `tsuzuri update --help` and `tsuzuri check --help`: the
/// options as their table lists them, the fields by the field table.
QString scriptCommandHelp();

/// The long names of the options of the commands ("--version" ...), in
/// the order --help lists them: one table builds the parser and the help.
QStringList scriptOptionNames();

} // namespace tsuzuri
