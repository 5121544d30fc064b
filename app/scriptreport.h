#pragma once

// What `tsuzuri check`, `update` and `new` found, as data: each finding of a
// read-me that does not hold what it should, and each file's outcome. The
// text layout of today, GitHub Actions annotations and JSON lines are three
// printings of the same records, so that a source of the expected values
// added later reaches every report at once.

#include <QList>
#include <QString>

namespace tsuzuri {

/// How the reports are printed (--format).
enum class ReportFormat {
    Text,   ///< the status lines and the diff, as always
    GitHub, ///< a GitHub Actions annotation for each finding and each error
    Json,   ///< one JSON object per file
};

/// A line of a read-me that does not hold what it should.
struct ScriptFinding
{
    /// The read-me, as it was given on the command line.
    QString file;
    /// The line that holds the fact, from 1 (for the text layout the header
    /// row's line, for Markdown the title or the list entry); 0 for none.
    int line = 0;
    /// The fact's key as --set names it ("version"); empty for a change
    /// that is no fact of the header (a section to add, a changelog entry).
    QString field;
    /// The fact's label as the read-me shows it ("バージョン").
    QString label;
    /// What the read-me holds now, and what it should hold.
    QString readmeValue;
    QString expected;
    /// Where the expected value comes from ("--version", "CMakeLists.txt:3");
    /// empty when the options gave it and nothing more is worth saying.
    QString source;
};

/// The outcome for one file.
struct ScriptFileReport
{
    /// As given on the command line.
    QString file;
    /// The exit status this file alone would give (ScriptStatus).
    int status = 0;
    /// The file would change (check, --dry-run) or did (update, new).
    bool changed = false;
    /// The file was written.
    bool written = false;
    /// Why the file could not be read, updated or written; empty for none.
    QString error;
    QList<ScriptFinding> findings;
};

/// The one-line message of @p finding, in Japanese ("バージョン: Read Meは
/// 「1.00」、正しくは「1.03」"), which the text report and the annotations
/// share.
QString findingMessage(const ScriptFinding &finding);

/// A message as a GitHub Actions workflow command takes it: "%", CR and LF
/// escaped as %25, %0D and %0A.
QString githubEscapedMessage(const QString &message);

/// A property value of a workflow command ("file=…"): the message's escapes
/// and ":" and "," as %3A and %2C.
QString githubEscapedProperty(const QString &value);

/// "::error file=F,line=L,title=TSUZURI::message" and a line end; no file
/// property for an empty @p file, no line property for a line of 0 or less.
QString githubAnnotation(const QString &file, int line, const QString &message);

/// The annotations of @p report: one per finding, or one for its error.
QString githubReport(const ScriptFileReport &report);

/// @p report as one line of compact JSON and a line end: {"path", "status",
/// "changed", "written", "error" (when there is one), "findings": [{"line",
/// "field", "label", "readme", "expected", "source" (when known),
/// "message"}]}.
QString jsonReport(const ScriptFileReport &report);

/// A failure that concerns no file (an option given wrong), as one JSON
/// line: {"status", "error"}.
QString jsonError(int status, const QString &error);

} // namespace tsuzuri
