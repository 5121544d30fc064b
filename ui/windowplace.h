#pragma once

// Where a secondary window opens beside the wizard, so that both stay in
// view: the preview is watched while the user types into the wizard.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tsuzuri {

/// Two windows' frames side by side: the one placed, and the one it was
/// placed beside, moved where that made the room.
struct BesidePlacement
{
    QRect window;
    QRect beside;
};

/// The frames for a window of outer size @p size that goes beside the
/// window whose frame is @p beside, inside @p available (the screen's area
/// without its task bars), @p gap pixels from it: right of it, else left of
/// it, else below it, where the whole window has room. Where no side has
/// room for all of it, the side with the most room that still takes
/// @p readable, the window made smaller to fit there. Where no side takes
/// even that, @p beside moves toward the area's edge (left, right or up,
/// whichever leaves the window the most room, no farther than that room
/// needs), and the window goes into the room made, smaller where it must
/// be: neither covers the other. Only where not even that leaves
/// @p readable (an area hardly larger than @p beside), right of it as far
/// as the area allows, no larger than the area: overlapping, but on the
/// screen.
BesidePlacement placeBeside(const QRect &beside, const QSize &size, const QRect &available,
                            const QSize &readable, int gap = 8);

/// Opens @p window, not shown yet, beside the shown top-level @p beside
/// with placeBeside(), the frames as the system draws them: @p window's
/// client area at least @p readable where the screen has room for it, and
/// @p beside moved where that made the room.
void placeWindowBeside(QWidget *window, QWidget *beside, const QSize &readable);

/// The margins that the system's frame adds around the client area of the
/// top-level @p window, as the user sees them, in device-independent pixels.
/// With the windows platform the system is asked, which for a window not yet
/// shown creates its native window: Qt's own figure there takes off the
/// resize borders that Windows 10 draws invisible, which wine draws in full,
/// and would make windows placed side by side overlap under wine. Elsewhere
/// the frame of a shown window, and @p fallback for one not shown yet (the
/// window system frames it only when it maps it).
QMargins systemFrameMargins(QWidget *window, const QMargins &fallback);

} // namespace tsuzuri
