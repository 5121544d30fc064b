#pragma once

#include <QSize>
#include <QWidget>

class QPlainTextEdit;

namespace tsuzuri {

/// Read Me ぷれびゅう: shows the composed read-me in the editable text box
/// Text1, which always fills the window. Text typed here is never written:
/// Finish composes afresh. Escape closes it as its close box does. Deletes
/// itself when closed.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    QPlainTextEdit *text1() const { return text1_; }

    /// Replaces the whole text of Text1.
    void setText(const QString &text);

    /// The size of Text1 for a client area of @p client: the window's outer
    /// size less 425 twips in height and 125 twips in width, taken on the
    /// window frame of the design, rounded to whole pixels and never below
    /// zero.
    static QSize text1Size(const QSize &client);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText1();

    QPlainTextEdit *text1_;
};

} // namespace tsuzuri
