#pragma once

#include "ui/livepreview.h"

#include <QKeySequence>
#include <QSize>
#include <QUrl>
#include <QWidget>

class QPlainTextEdit;
class QTextBrowser;
class QToolButton;

namespace tsuzuri {

class FinishPlan;
class ReadmeFormat;

/// Read Me ぷれびゅう: shows the composed read-me in the text box Text1,
/// which always fills the window. It takes no typing, for Finish writes
/// what it planned; its text can be selected and copied. Escape closes it
/// as its close box does. Deletes itself when closed.
///
/// A second view, Page1, shows a Markdown read-me as the code hosting site
/// renders it (sitePageHtml()); the button ページ beside Text1's horizontal
/// scroll bar (PageView, and テキスト beside Page1's, TextView, to go back)
/// and the key switchKey() choose it, and the choice holds for every
/// preview while the program runs. A text read-me is shown as text in
/// either view.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(QWidget *parent = nullptr);

    QPlainTextEdit *text1() const { return text1_; }
    QTextBrowser *page1() const { return page1_; }

    /// The two views.
    enum class View {
        Text, ///< the text as it is written (the default)
        Page, ///< the page a reader of the format renders from it
    };
    View view() const { return view_; }
    /// Chooses the view, for this preview and the ones after it.
    void setView(View view);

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

    /// The lines of Text1 (from 1) marked as holding what taking up a
    /// read-me not in the layout took as a heading or a fact
    /// (adoptedLinesIn()); none for any other text.
    QList<int> markedLines() const { return marked_; }
    /// The colour of those lines' ground.
    static QColor markColour();

    /// The size of Text1 for a client area of @p client: the window's outer
    /// size less 425 twips in height and 125 twips in width, taken on the
    /// window frame of the design, rounded to whole pixels and never below
    /// zero.
    static QSize text1Size(const QSize &client);

    /// The key that switches between the views, which the buttons' tips
    /// name.
    static QKeySequence switchKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText1();
    // A click on a link of the page: a place on the page is scrolled to;
    // http, https and mailto go to the user's browser or mail program;
    // anything else does nothing.
    void followLink(const QUrl &link);
    // Shows the view chosen, rendering the page when it is the one shown.
    void showView(Placement placement);

    QPlainTextEdit *text1_;
    QTextBrowser *page1_;
    QToolButton *pageView_;
    QToolButton *textView_;
    PreviewText shown_;
    View view_;
    // What the page view renders: the last plan's text in its format, and
    // the HTML last put into Page1, so that an unchanged page keeps its
    // document.
    const ReadmeFormat *format_ = nullptr;
    QString text_;
    QString html_;
    QString folder_;
    QList<int> marked_;
};

} // namespace tsuzuri
