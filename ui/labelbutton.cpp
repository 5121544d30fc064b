#include "ui/labelbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace tsuzuri {

LabelButton::LabelButton(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
}

void LabelButton::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LabelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void LabelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LabelButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick double click is one click: the release that follows the
    // double-click event must not click again, whether or not the system
    // also sent a plain press before it. (QWidget's own handler would treat
    // the event as a second press.)
    pressed_ = false;
    event->accept();
}

} // namespace tsuzuri
