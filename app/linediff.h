#pragma once

#include <QString>
#include <QStringList>

namespace tsuzuri {

/// A unified diff ("--- ", "+++ ", "@@ -a,b +c,d @@" hunks with @p context
/// lines around each change) from @p before to @p after, the two headers
/// naming @p beforeName and @p afterName; empty when the lines are equal.
/// The shortest edit (Myers) between what the two share at their start and
/// end; when more than @p maxEdits lines differ the rest of the middle is
/// shown as removed and added as a whole, so the work stays bounded
/// (about maxEdits² steps and memory) whatever the files.
QString unifiedDiff(const QStringList &before, const QStringList &after, const QString &beforeName,
                    const QString &afterName, int context = 3, int maxEdits = 2000);

/// The lines of @p text, split at CR LF, LF or a lone CR; a line end at
/// the very end starts no further line.
QStringList diffLines(const QString &text);

} // namespace tsuzuri
