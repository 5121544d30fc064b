#pragma once

#include <QIcon>
#include <QPixmap>

namespace tsuzuri {

/// The side banner of the main window, 113 × 201 pixels.
QPixmap bannerPixmap();

/// The window icon: a spiral-bound note page, at 16, 24, 32, 48 and 64
/// pixels, each at 1x and 2x.
QIcon programIcon();

} // namespace tsuzuri
