#pragma once

#include <QString>
#include <QStringList>

namespace tsuzuri::platform {

/// Names of the plain files in @p folder, in the order the file system yields
/// them (no sorting). Folders, hidden files and system files (devices,
/// sockets, broken links) are left out. Outside Windows a name that begins
/// with a dot counts as hidden, except ".tmp", the template of an empty
/// title. A folder that is missing or cannot be read gives an empty list.
QStringList plainFileNames(const QString &folder);

} // namespace tsuzuri::platform
