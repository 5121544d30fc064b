#include "ui/artwork.h"

#include <QGuiApplication>
#include <QImageReader>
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

// The banner and the icon are rasterised from resources/*.svg at build
// time, each at 1x and at 2x ("@2x"), so that they stay crisp on a screen of
// device pixel ratio 2 without Qt Svg: the icon as PNGs, the banner as a
// plain PPM.
QString artFile(const QString &name, bool twice, const QString &extension)
{
    return u":/tsuzuri/art/"_s + name + (twice ? u"@2x."_s : u"."_s) + extension;
}

} // namespace

// Read by Qt's own reader of @p format alone: a reader allowed to find the
// format itself loads every image format plugin of the system to ask
// whether it reads the file, and the program's start-up waits for them.
QPixmap artPixmap(const QString &file, const char *format)
{
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QPixmap bannerPixmap()
{
    initResources();
    const bool twice = qApp && qApp->devicePixelRatio() > 1.0;
    QPixmap pixmap = artPixmap(artFile(u"banner"_s, twice, u"ppm"_s), "ppm");
    if (twice)
        pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

QIcon programIcon()
{
    initResources();
    // Each size at 1x and at 2x, which QIcon picks for a screen of ratio 2.
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        for (bool twice : {false, true}) {
            QPixmap pixmap =
                artPixmap(artFile(u"icon-"_s + QString::number(side), twice, u"png"_s), "png");
            if (twice)
                pixmap.setDevicePixelRatio(2.0);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

} // namespace tsuzuri
