#pragma once

#include <QLabel>

namespace tsuzuri {

/// A label that acts as a button: its caption drawn inside a one-pixel
/// rectangle outline in the window-text colour. It emits clicked() when the
/// left button is released over it after being pressed there, and, as a
/// Windows push button, takes the focus by Tab (a dotted frame inside its
/// outline shows it) and is pressed by Space (on release) or Enter (once,
/// however long the key is held). A double click counts as one click.
/// Assistive technology sees it as a push button named by its caption,
/// whose press action clicks it.
class LabelButton : public QLabel
{
    Q_OBJECT

public:
    explicit LabelButton(const QString &caption, QWidget *parent = nullptr);

    /// Runs the button as a mouse click on it does (its accessible press).
    void click();

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool pressed_ = false;
    bool spaceDown_ = false;
};

} // namespace tsuzuri
