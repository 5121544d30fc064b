#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tsuzuri {

/// A unified diff ("--- ", "+++ ", "@@ -a,b +c,d @@" hunks with @p context
/// lines around each change) from @p before to @p after, the two headers
/// naming @p beforeName and @p afterName (a name with a space followed by
/// a tab, as git writes it); empty when the lines are equal.
/// The shortest edit (Myers) between what the two share at their start and
/// end; when more than @p maxEdits lines differ the rest of the middle is
/// shown as removed and added as a whole, so the work stays bounded
/// (about maxEdits² steps and memory) whatever the files.
QString unifiedDiff(const QStringList &before, const QStringList &after, const QString &beforeName,
                    const QString &afterName, int context = 3, int maxEdits = 2000);

/// A unified diff of the bytes @p before to the bytes @p after that patch
/// and git apply take back to exactly @p after: lines end at LF and hold
/// every other byte (a CR before the LF too), and a last line without its
/// LF is followed by "\ No newline at end of file". Empty when the bytes
/// are equal. The names, hunks and bounds are as unifiedDiff()'s.
QByteArray unifiedByteDiff(const QByteArray &before, const QByteArray &after,
                           const QByteArray &beforeName, const QByteArray &afterName,
                           int context = 3, int maxEdits = 2000);

/// The lines that unifiedByteDiff() compares: @p bytes cut after each LF,
/// each line holding its LF; a last line without one holds none.
QList<QByteArray> byteDiffLines(const QByteArray &bytes);

/// The lines of @p text, split at CR LF, LF or a lone CR; a line end at
/// the very end starts no further line.
QStringList diffLines(const QString &text);

} // namespace tsuzuri
