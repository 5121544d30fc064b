#include "ui/labelbutton.h"

#include <QMouseEvent>
#include <QPainter>

#if QT_CONFIG(accessibility)
#include <QAccessibleWidget>
#endif

namespace tsuzuri {

#if QT_CONFIG(accessibility)
namespace {

// A QLabel tells assistive technology it is static text, so a screen
// reader would never offer these as something to press. They are push
// buttons named by their caption; their press action clicks them, since
// the keyboard cannot reach them.
class LabelButtonAccessible : public QAccessibleWidget
{
public:
    explicit LabelButtonAccessible(LabelButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Only what the user can see can be pressed, as with the mouse.
        if (action == pressAction() && widget()->isEnabled() && widget()->isVisible())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    LabelButton *button() const { return static_cast<LabelButton *>(widget()); }
};

QAccessibleInterface *labelButtonAccessible(const QString &className, QObject *object)
{
    if (object && object->isWidgetType() &&
        className == QLatin1String(LabelButton::staticMetaObject.className()))
        return new LabelButtonAccessible(static_cast<LabelButton *>(object));
    return nullptr;
}

} // namespace
#endif

LabelButton::LabelButton(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignCenter);
#if QT_CONFIG(accessibility)
    static const bool installed = [] {
        QAccessible::installFactory(labelButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
#endif
}

void LabelButton::click()
{
    emit clicked();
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
