#include "ui/labelbutton.h"

#include <QKeyEvent>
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
// buttons named by their caption; their press action clicks them.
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
    // Reached by Tab, as a push button of Windows is. A click leaves the
    // focus where it was, so a list keeps it across "→".
    setFocusPolicy(Qt::TabFocus);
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

bool LabelButton::event(QEvent *event)
{
    // QLabel polishes every label that takes the keyboard focus with a text
    // document of its own, for links to follow and text to select. A caption
    // has neither, and making the two documents of the first page cost more
    // than building the rest of it: the caption is drawn as plain text.
    if (event->type() == QEvent::Polish)
        return QFrame::event(event);
    return QLabel::event(event);
}

void LabelButton::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        // The focus frame, dotted, inside the outline: seen in every style.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void LabelButton::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (modifiers == Qt::NoModifier && (enter || event->key() == Qt::Key_Space)) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        if (enter)
            emit clicked();
        else
            spaceDown_ = true;
        return;
    }
    QLabel::keyPressEvent(event);
}

void LabelButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        event->accept();
        const bool wasDown = spaceDown_;
        spaceDown_ = false;
        if (wasDown)
            emit clicked();
        return;
    }
    QLabel::keyReleaseEvent(event);
}

void LabelButton::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void LabelButton::focusOutEvent(QFocusEvent *event)
{
    // A Space let go elsewhere presses nothing.
    spaceDown_ = false;
    QLabel::focusOutEvent(event);
    update();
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
