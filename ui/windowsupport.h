#pragma once

#include <Qt>

class QPushButton;
class QRect;
class QString;
class QWidget;

namespace tsuzuri {

/// A window of fixed size whose title bar has the close box only.
constexpr Qt::WindowFlags kFixedWindowFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowCloseButtonHint;

/// A push button at @p geometry that is never a default button, so that
/// neither Enter in a text box nor Escape presses it.
QPushButton *plainButton(QWidget *parent, const QString &name, const QString &text,
                         const QRect &geometry);

/// Centres @p window's current size in the available area of its screen.
void centreOnScreen(QWidget *window);

} // namespace tsuzuri
