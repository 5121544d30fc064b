#pragma once

#include <QString>

namespace tsuzuri::platform {

/// The folder that holds the program file (needs a QCoreApplication; falls
/// back to the current folder without one).
QString programFolder();

/// The template folder: the sub-folder "tmp" of @p programFolder.
QString templateFolder(const QString &programFolder);

} // namespace tsuzuri::platform
