#include "ui/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

namespace tsuzuri {

namespace {

// Moves @p r into @p area as far as it goes along the other axis: a window
// beside the wizard starts level with its top (or left) edge.
QRect clampedInto(QRect r, const QRect &area)
{
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

enum class Side { Right, Left, Below };
constexpr Side sides[] = {Side::Right, Side::Left, Side::Below};

// The room on @p side of @p beside, as high (or wide) as the area.
QRect roomOn(Side side, const QRect &beside, const QRect &available, int gap)
{
    switch (side) {
    case Side::Right:
        return QRect(QPoint(beside.right() + 1 + gap, available.top()), available.bottomRight());
    case Side::Left:
        return QRect(available.topLeft(), QPoint(beside.left() - 1 - gap, available.bottom()));
    case Side::Below:
        break;
    }
    return QRect(QPoint(available.left(), beside.bottom() + 1 + gap), available.bottomRight());
}

// A window of @p size on @p side of @p beside, inside @p room: level with
// its top edge (its left edge below it), as far as the room allows.
QRect placedOn(Side side, const QRect &beside, const QSize &size, const QRect &room)
{
    QPoint start(room.left(), beside.top());
    if (side == Side::Left)
        start.setX(room.right() + 1 - size.width());
    else if (side == Side::Below)
        start = QPoint(beside.left(), room.top());
    return clampedInto(QRect(start, size), room);
}

qint64 areaOf(const QSize &size)
{
    return qint64(size.width()) * size.height();
}

bool takes(const QSize &size, const QSize &readable)
{
    return size.width() >= readable.width() && size.height() >= readable.height();
}

} // namespace

BesidePlacement placeBeside(const QRect &beside, const QSize &size, const QRect &available,
                            const QSize &readable, int gap)
{
    for (const Side side : sides) {
        const QRect room = roomOn(side, beside, available, gap);
        if (takes(room.size(), size))
            return {placedOn(side, beside, size, room), beside};
    }

    // Made smaller, on the side with the most room that takes it readable.
    std::optional<Side> best;
    QSize bestSize;
    for (const Side side : sides) {
        const QSize fitted = size.boundedTo(roomOn(side, beside, available, gap).size());
        if (takes(fitted, readable) && areaOf(fitted) > areaOf(bestSize)) {
            best = side;
            bestSize = fitted;
        }
    }
    if (best)
        return {placedOn(*best, beside, bestSize, roomOn(*best, beside, available, gap)), beside};

    // Room made: the window it goes beside moved toward the area's edge, on
    // the side that leaves the most room.
    const QRect inArea = clampedInto(beside, available);
    for (const Side side : sides) {
        QRect atEdge = inArea;
        if (side == Side::Right)
            atEdge.moveLeft(available.left());
        else if (side == Side::Left)
            atEdge.moveRight(available.right());
        else
            atEdge.moveTop(available.top());
        const QSize fitted = size.boundedTo(roomOn(side, atEdge, available, gap).size());
        if (takes(fitted, readable) && areaOf(fitted) > areaOf(bestSize)) {
            best = side;
            bestSize = fitted;
        }
    }
    if (best) {
        // No farther than the room for the window needs.
        QRect moved = inArea;
        if (*best == Side::Right)
            moved.moveRight(std::min(inArea.right(), available.right() - gap - bestSize.width()));
        else if (*best == Side::Left)
            moved.moveLeft(std::max(inArea.left(), available.left() + gap + bestSize.width()));
        else
            moved.moveBottom(
                std::min(inArea.bottom(), available.bottom() - gap - bestSize.height()));
        return {placedOn(*best, moved, bestSize, roomOn(*best, moved, available, gap)), moved};
    }
    const QRect right = roomOn(Side::Right, beside, available, gap);
    return {clampedInto(QRect(QPoint(right.left(), beside.top()), size.boundedTo(available.size())),
                        available),
            beside};
}

void placeWindowBeside(QWidget *window, QWidget *beside, const QSize &readable)
{
    // Where the system cannot tell the window's frame before it is shown,
    // that of the window beside it is the same system's.
    const QMargins besideFrame = systemFrameMargins(beside, QMargins());
    const QMargins frame = systemFrameMargins(window, besideFrame);
    const QRect outer = beside->geometry().marginsAdded(besideFrame);
    const BesidePlacement placed =
        placeBeside(outer, window->size().grownBy(frame), beside->screen()->availableGeometry(),
                    readable.grownBy(frame));
    if (placed.beside != outer)
        beside->move(beside->pos() + (placed.beside.topLeft() - outer.topLeft()));
    window->setGeometry(placed.window.marginsRemoved(frame));
}

QMargins systemFrameMargins(QWidget *window, const QMargins &fallback)
{
#ifdef Q_OS_WIN
    // Only the windows platform's ids are the system's windows (not those
    // of offscreen, say).
    if (QGuiApplication::platformName() == u"windows") {
        const HWND hwnd = reinterpret_cast<HWND>(window->winId());
        RECT outer;
        RECT client;
        POINT origin = {0, 0};
        if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) ||
            !ClientToScreen(hwnd, &origin))
            return fallback;
        // What the compositor shows of a shown window, without the invisible
        // borders; a window not shown yet keeps them in its figure, which only
        // makes its place a little wider than needed.
        RECT shown;
        if (window->isVisible() &&
            DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &shown, sizeof shown) == S_OK)
            outer = shown;
        // In the screen's pixels: rounded up into device-independent ones, so
        // that at 150 % a frame is never taken as narrower than it is.
        const qreal ratio = window->devicePixelRatioF();
        const auto up = [ratio](long pixels) {
            return std::max(0, int(std::ceil(qreal(pixels) / ratio - 1e-6)));
        };
        return QMargins(up(origin.x - outer.left), up(origin.y - outer.top),
                        up(outer.right - (origin.x + client.right)),
                        up(outer.bottom - (origin.y + client.bottom)));
    }
#endif
    if (!window->isVisible())
        return fallback;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

} // namespace tsuzuri
