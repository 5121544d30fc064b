#pragma once

// Where a secondary window opens beside the wizard, so that both stay in
// view: the preview is watched while the user types into the wizard.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tsuzuri {

/// The frame, of outer size @p size, for a window that goes beside the
/// window whose frame is @p beside, inside @p available (the screen's area
/// without its task bars), @p gap pixels from it: right of it, else left of
/// it, else below it, where the whole window has room. Where no side has
/// room for all of it, the side with the most room that still takes
/// @p smallest, the window made smaller to fit there. Where not even that
/// fits, right of it as far as the area allows, no larger than the area:
/// overlapping, but on the screen.
QRect placeBeside(const QRect &beside, const QSize &size, const QRect &available,
                  const QSize &smallest, int gap = 8);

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
