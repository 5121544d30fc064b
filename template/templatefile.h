#pragma once

#include "document/settei.h"
#include "platform/filewriter.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace tsuzuri {

/// The template file's bytes for @p s: the twelve single values (title,
/// sakusya, ver, nitiji, Combo1 to Combo4, hp, mail, Combo6, hozonsaki), each
/// List1 entry, the separator 999, each List2 entry; every value but the
/// separator in double quotes, nothing escaped, code page 932, CR LF after
/// every line. Characters code page 932 cannot hold become "?" and are listed
/// in @p unmappable when it is given.
QByteArray templateBytes(const settei &s, QStringList *unmappable = nullptr);

/// Reads template bytes into @p record: the twelve single values and both
/// lists. Spaces before a value are skipped; a quoted value ends at the next
/// quote and the rest of its line (up to a comma or line end) is skipped; a
/// bare value ends at a comma or line end, without trailing spaces. A value
/// "999" ends List1, quoted or not; List2 takes every value to the end. CR LF,
/// a bare LF and a lone CR each end a line; a quote with no partner runs to
/// the end. Each value is decoded from code page 932 on its own.
/// All or nothing: when the bytes end before the twelve values and
/// the end of List1, @p record is left as it was, @p reason (when given)
/// says why, and the result is false. Combo5, Combo7 and Check1 are never
/// touched.
bool parseTemplate(QByteArrayView bytes, settei &record, QString *reason = nullptr);

/// Why @p title cannot name a template file inside the template folder, in
/// Japanese for the user; empty when it can.
QString templateNameRefusal(const QString &title);

/// The path of the template @p name: name + ".tmp" in the template folder
/// of @p programFolder. Plain concatenation: callers that write must check
/// the name with templateNameRefusal() first.
QString templatePath(const QString &programFolder, const QString &name);

/// The template that tmpsaku() writes for @p s, for a writer that writes it
/// along with other files: its path in the template folder of
/// @p programFolder and its bytes, to replace whatever stands there. Writes
/// nothing; refuses, as tmpsaku() does, a title that cannot be a file name
/// inside the template folder. The folder itself may still have to be made
/// (platform::makeTemplateFolder()).
platform::FileResult templateToWrite(const settei &s, const QString &programFolder,
                                     platform::FileToWrite &file);

/// tmpsaku: saves @p s as the template named after its title, replacing a
/// template of that name. Refuses a title that cannot be a file name inside
/// the template folder, creates the template folder when it is missing, and
/// writes all or nothing.
platform::FileResult tmpsaku(const settei &s, const QString &programFolder);

/// tmpyomi: reads the template @p name into @p record, all or nothing. A
/// missing, unreadable or cut-short file, or one that is not a plain file
/// (a folder, FIFO or device), leaves @p record as it was and the result
/// names the file and the reason.
platform::FileResult tmpyomi(const QString &name, const QString &programFolder, settei &record);

} // namespace tsuzuri
