/*
 * Locates the "tmp" folder and creates it on demand, under the user's data location or the folder
 * passed in, as a build-time default or a later setting decides.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tsuzuri::platform {

namespace {

TemplateLocation &currentLocation()
{
#ifdef TSUZURI_USER_TEMPLATES
    static TemplateLocation location = TemplateLocation::UserData;
#else
    static TemplateLocation location = TemplateLocation::BesideProgram;
#endif
    return location;
}

} // namespace

QString programFolder()
{
    // applicationDirPath() needs an application object; without one the current directory stands
    // in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

TemplateLocation templateLocation()
{
    return currentLocation();
}

void setTemplateLocation(TemplateLocation location)
{
    currentLocation() = location;
}

QString templateFolder(const QString &programFolder)
{
    QString folder = currentLocation() == TemplateLocation::UserData
                         ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                         : programFolder;
    // Either separator counts as an ending: "C:\" gives "C:\tmp", "/opt/x" gives "/opt/x/tmp".
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + u"tmp"_s;
}

bool makeTemplateFolder(const QString &programFolder)
{
    const QString folder = templateFolder(programFolder);
    if (QFileInfo(folder).isDir())
        return true;
    // The data location's parents may not exist yet, so mkpath creates them too; mkdir fails when
    // the parent is missing.
    if (currentLocation() == TemplateLocation::UserData)
        return QDir().mkpath(folder);
    return QDir().mkdir(folder);
}

} // namespace tsuzuri::platform
