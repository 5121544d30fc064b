#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tsuzuri::platform {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString templateFolder(const QString &programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + QStringLiteral("tmp");
}

} // namespace tsuzuri::platform
