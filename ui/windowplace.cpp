#include "ui/windowplace.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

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

} // namespace

QRect placeBeside(const QRect &beside, const QSize &size, const QRect &available,
                  const QSize &smallest, int gap)
{
    // The room on each side, as wide (or high) as the area.
    const QRect right(QPoint(beside.right() + 1 + gap, available.top()), available.bottomRight());
    const QRect left(available.topLeft(), QPoint(beside.left() - 1 - gap, available.bottom()));
    const QRect below(QPoint(available.left(), beside.bottom() + 1 + gap), available.bottomRight());

    struct Side
    {
        QRect room;
        QPoint start; // where the window's top left goes when it fits
    };
    const Side sides[] = {
        {right, QPoint(right.left(), beside.top())},
        {left, QPoint(left.right() + 1 - size.width(), beside.top())},
        {below, QPoint(beside.left(), below.top())},
    };
    for (const Side &side : sides) {
        if (side.room.width() >= size.width() && side.room.height() >= size.height())
            return clampedInto(QRect(side.start, size), side.room);
    }

    // Made smaller, on the side with the most room that takes the smallest.
    const Side *best = nullptr;
    qint64 bestArea = 0;
    for (const Side &side : sides) {
        const int w = std::min(size.width(), side.room.width());
        const int h = std::min(size.height(), side.room.height());
        if (w < smallest.width() || h < smallest.height())
            continue;
        if (qint64(w) * h > bestArea) {
            bestArea = qint64(w) * h;
            best = &side;
        }
    }
    if (best) {
        const QSize fitted(std::min(size.width(), best->room.width()),
                           std::min(size.height(), best->room.height()));
        QPoint start = best->start;
        if (best == &sides[1])
            start.setX(best->room.right() + 1 - fitted.width());
        return clampedInto(QRect(start, fitted), best->room);
    }
    return clampedInto(QRect(sides[0].start, size.boundedTo(available.size())), available);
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
