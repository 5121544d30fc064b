#pragma once

#include "ui/livepreview.h"

#include <QSize>
#include <QWidget>

class QPlainTextEdit;

namespace tsuzuri {

class FinishPlan;

/// Read Me ぷれびゅう: shows the composed read-me in the editable text box
/// Text1, which always fills the window. Text typed here is never written:
/// Finish writes what it planned. Escape closes it as its close box does. Deletes
/// itself when closed.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    QPlainTextEdit *text1() const { return text1_; }

    /// Replaces the whole text of Text1.
    void setText(const QString &text);

    /// Where a plan's text leaves Text1 scrolled.
    enum class Placement {
        FromTop,       ///< at its beginning, as a text shown afresh
        WhereScrolled, ///< where it was, the text replaced in place
    };
    /// Shows what @p plan would write: the text 完了 writes unless told
    /// otherwise (FinishPlan::shown()), and in the title the file it updates
    /// when it is an update.
    void showPlan(const FinishPlan &plan, Placement placement);
    /// The title for @p plan: "Read Me ぷれびゅう", and when it shows the
    /// update of a read-me, that file's name and that it is the update.
    static QString title(const FinishPlan &plan);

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
    PreviewText shown_;
};

} // namespace tsuzuri
