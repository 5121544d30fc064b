#pragma once

#include <QString>

namespace tsuzuri::platform {

/// The folder that holds the program file (needs a QCoreApplication; falls
/// back to the current folder without one).
QString programFolder();

/// Where templates are kept.
enum class TemplateLocation {
    /// The sub-folder "tmp" of the program folder: a build tree, a portable
    /// copy on Windows.
    BesideProgram,
    /// The sub-folder "tmp" of the user's own data folder
    /// (QStandardPaths::AppLocalDataLocation): an installed copy, whose
    /// program folder no user may write.
    UserData,
};

/// The location in use: the one the program was built with (the CMake
/// option TSUZURI_USER_TEMPLATES) until setTemplateLocation() changes it.
TemplateLocation templateLocation();

/// Changes the location for the rest of the run (tests try both).
void setTemplateLocation(TemplateLocation location);

/// The template folder: the sub-folder "tmp" of @p programFolder, or of the
/// user's data folder when templateLocation() says so (@p programFolder is
/// then not used).
QString templateFolder(const QString &programFolder);

/// Creates the template folder of @p programFolder when it is missing.
/// Beside the program only "tmp" itself is made: a missing program folder is
/// not ours to create. The user's data folder is made with the folders above
/// it, as on the first save of a new user. True when the folder exists.
bool makeTemplateFolder(const QString &programFolder);

} // namespace tsuzuri::platform
