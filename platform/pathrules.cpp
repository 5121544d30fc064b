#include "platform/pathrules.h"

#include <QDir>

namespace tsuzuri::platform {

PathRules PathRules::windows()
{
    return {QStringLiteral("\\"), QStringLiteral("C:\\")};
}

PathRules PathRules::posix(const QString &homeFolder)
{
    QString home = homeFolder;
    if (!home.endsWith(u'/'))
        home += u'/';
    return {QStringLiteral("/"), home};
}

PathRules PathRules::native()
{
#ifdef Q_OS_WIN
    return windows();
#else
    return posix(QDir::homePath());
#endif
}

} // namespace tsuzuri::platform
