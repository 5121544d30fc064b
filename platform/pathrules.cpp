#include "platform/pathrules.h"

#include <QDir>
#include <QStringList>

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

QString PathRules::windowsDeviceName(const QString &name)
{
    // Windows opens the device whatever extension follows the name, and it
    // drops spaces before the dot; the name is compared without case.
    QStringView base = QStringView(name).left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    for (const QString &device : plain) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return base.toString();
    }
    if (base.size() != 4)
        return {};
    const QStringView stem = base.left(3);
    if (stem.compare(u"COM", Qt::CaseInsensitive) != 0 &&
        stem.compare(u"LPT", Qt::CaseInsensitive) != 0)
        return {};
    const char16_t digit = base[3].unicode();
    // Windows also reserves the superscript digits one to three.
    if ((digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
        digit == u'\u00B3')
        return base.toString();
    return {};
}

QString PathRules::deviceName(const QString &name) const
{
    if (separator != u"\\")
        return {};
    return windowsDeviceName(name);
}

} // namespace tsuzuri::platform
