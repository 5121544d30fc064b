#include "platform/filelisting.h"

#include <QDirIterator>

namespace tsuzuri::platform {

QStringList plainFileNames(const QString &folder)
{
    QStringList names;
    // Hidden entries are asked for so that ".tmp" can be let through; the
    // others are dropped below. QDirIterator keeps the file system's order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = info.fileName();
        if (!info.isFile())
            continue;
#ifdef Q_OS_WIN
        if (info.isHidden())
            continue;
#else
        if (name.startsWith(u'.') && name != QLatin1String(".tmp"))
            continue;
#endif
        names.append(name);
    }
    return names;
}

} // namespace tsuzuri::platform
