#include "ui/artwork.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// The images are Qt resources of this library; a static library has to ask
// for them to be registered.
static void initResources()
{
    Q_INIT_RESOURCE(tsuzuri);
}

namespace tsuzuri {

namespace {

QPixmap render(const QString &file, const QSize &size)
{
    initResources();
    QSvgRenderer renderer(file);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap bannerPixmap()
{
    return render(u":/tsuzuri/banner.svg"_s, QSize(113, 201));
}

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 256})
        icon.addPixmap(render(u":/tsuzuri/icon.svg"_s, QSize(side, side)));
    return icon;
}

} // namespace tsuzuri
