#include "ui/artwork.h"

#include <QGuiApplication>
#include <QString>

using namespace Qt::StringLiterals;

// The images are Qt resources of this library; a static library has to ask
// for them to be registered.
static void initResources()
{
    Q_INIT_RESOURCE(tsuzuri);
}

namespace tsuzuri {

namespace {

// The banner and the icon are PNGs rasterised from resources/*.svg at build
// time, each at 1x and at 2x ("@2x"), so that they stay crisp on a screen of
// device pixel ratio 2 without Qt Svg.
QString artFile(const QString &name, bool twice)
{
    return u":/tsuzuri/art/"_s + name + (twice ? u"@2x.png"_s : u".png"_s);
}

} // namespace

QPixmap bannerPixmap()
{
    initResources();
    const bool twice = qApp && qApp->devicePixelRatio() > 1.0;
    QPixmap pixmap(artFile(u"banner"_s, twice));
    if (twice)
        pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

QIcon programIcon()
{
    initResources();
    // QIcon picks "icon-N@2x.png" for ratio 2 when it is given "icon-N.png".
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 256})
        icon.addFile(artFile(u"icon-"_s + QString::number(side), false), QSize(side, side));
    return icon;
}

} // namespace tsuzuri
