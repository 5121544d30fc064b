#pragma once

#include <QLabel>

namespace tsuzuri {

/// A label that acts as a button: its caption drawn inside a one-pixel
/// rectangle outline in the window-text colour. It answers the mouse only
/// (it never takes the keyboard focus) and emits clicked() when the left
/// button is released over it after being pressed there. A double click
/// counts as one click. Assistive technology sees it as a push button named
/// by its caption, whose press action clicks it.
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
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};

} // namespace tsuzuri
