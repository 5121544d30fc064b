#include "ui/form3.h"

#include "document/adoption.h"
#include "document/finishplan.h"
#include "document/pagehtml.h"
#include "document/readmeformat.h"
#include "ui/windowsupport.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The window was laid out in twips, 15 to a pixel at 96 dots per inch.
constexpr double twipsPerPixel = 15.0;
// Text1 is this much smaller than the window's outer size.
constexpr double heightAllowance = 425.0;
constexpr double widthAllowance = 125.0;
// The frame the window was designed on: 60 twips at the left, right and
// bottom, 345 from the top of the window to the client area.
constexpr double designFrameWidth = 60.0 + 60.0;
constexpr double designFrameHeight = 345.0 + 60.0;

const QString baseTitle = u"Read Me ぷれびゅう"_s;
const QString markLegend = u"見出し・項目として取り込んだ行"_s;

// The view every new preview starts in: the one last chosen while the
// program runs.
Form3::View chosenView = Form3::View::Text;

// Page1's browser: it loads nothing but the pictures beside the read-me.
// The page it is given names no other (sitePageHtml()); this is the second
// lock, for a style sheet or a picture from anywhere else is never asked of
// the network or the disk.
class PageBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type != QTextDocument::ImageResource || !name.scheme().isEmpty() ||
            !name.host().isEmpty())
            return {};
        return QTextBrowser::loadResource(type, name);
    }
};

// The switch between the views: a caption beside the horizontal scroll bar,
// in a face small enough that the bar's height never clips it at any scale.
QToolButton *viewSwitch(QAbstractScrollArea *area, const QString &name, const QString &caption,
                        const QString &tip, const QKeySequence &shortcut)
{
    auto *button = new QToolButton(area);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(u"%1（%2）"_s.arg(tip, shortcut.toString(QKeySequence::NativeText)));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    const int height = area->horizontalScrollBar()->sizeHint().height();
    QFont font = uiFont();
    for (int pixels = height; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height - 2)
            break;
    }
    button->setFont(font);
    button->setMaximumHeight(height);
    area->addScrollBarWidget(button, Qt::AlignRight);
    return button;
}

// The page's own face: a sans face for Latin text on every system (the
// message font Qt starts from draws it serif under wine), the Gothic faces
// for Japanese.
QFont pageFont()
{
    QFont font;
    font.setFamilies({u"Segoe UI"_s, u"Noto Sans"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s,
                      u"Arial"_s, u"Tahoma"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s,
                      u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"IPAPGothic"_s,
                      u"Noto Sans CJK JP"_s});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(11);
    return font;
}

int toPixels(double twips)
{
    return std::max(0, int(std::lround(twips / twipsPerPixel)));
}

} // namespace

Form3::Form3(QWidget *parent) : QWidget(parent), text1_(new QPlainTextEdit(this))
{
    setObjectName(u"Form3"_s);
    setWindowTitle(baseTitle);
    setAttribute(Qt::WA_DeleteOnClose);

    text1_->setObjectName(u"Text1"_s);
    // What the preview shows is what 完了 writes, so nothing is typed here;
    // its text is still selected and copied, by the keyboard too, and Tab
    // goes on to the next control.
    text1_->setReadOnly(true);
    text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1_->setTabChangesFocus(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    // Where a Windows lacks MS Gothic, its UI faces still show the text,
    // though not in even columns.
    font.setFamilies(
        installedFaceFirst({u"ＭＳ ゴシック"_s, u"MS Gothic"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s,
                            u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s}));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(12);
    text1_->setFont(font);
    text1_->move(0, 0);

    page1_ = new PageBrowser(this);
    page1_->setObjectName(u"Page1"_s);
    page1_->setFont(pageFont());
    page1_->document()->setDefaultStyleSheet(sitePageStyleSheet());
    page1_->setTabChangesFocus(true);
    // A link shows where it goes as it is hovered; a click opens only what
    // the user's browser or mail program is for (followLink()).
    page1_->setOpenLinks(false);
    page1_->setOpenExternalLinks(false);
    connect(page1_, &QTextBrowser::anchorClicked, this, &Form3::followLink);
    connect(page1_, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &link) {
                if (link.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(QCursor::pos(), link.toString(), page1_);
            });
    page1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page1_->move(0, 0);
    page1_->hide();

    pageView_ = viewSwitch(text1_, u"PageView"_s, u"ページ"_s, u"サイトでの見え方で表示します"_s,
                           switchKey());
    textView_ = viewSwitch(page1_, u"TextView"_s, u"テキスト"_s, u"テキストのまま表示します"_s,
                           switchKey());
    connect(pageView_, &QToolButton::clicked, this, [this] { setView(View::Page); });
    connect(textView_, &QToolButton::clicked, this, [this] { setView(View::Text); });
    auto *toggle = new QShortcut(switchKey(), this);
    toggle->setObjectName(u"ViewSwitchKey"_s);
    connect(toggle, &QShortcut::activated, this,
            [this] { setView(view_ == View::Page ? View::Text : View::Page); });
    view_ = chosenView;

    resize(486, 324);
    fitText1();
}

void Form3::setText(const QString &text)
{
    text1_->setPlainText(text);
}

void Form3::showPlan(const FinishPlan &plan, Placement placement)
{
    setWindowTitle(title(plan));
    if (placement == Placement::FromTop)
        shown_.set(text1_, plan.shown().text);
    else
        shown_.replace(text1_, plan.shown().text);
    format_ = &plan.format();
    text_ = plan.shown().text;
    folder_ = plan.path().isEmpty() ? QString() : QFileInfo(plan.path()).absolutePath();
    // What an update of a read-me taken up took as headings and facts is a
    // guess: its lines are tinted, for the user to check (and untick on the
    // welcome page) before 完了.
    marked_ = plan.standing() == FinishPlan::Standing::Readme
                  ? adoptedLinesIn(text_, plan.existing().adoption)
                  : QList<int>();
    QList<QTextEdit::ExtraSelection> marks;
    for (int line : std::as_const(marked_)) {
        const QTextBlock block = text1_->document()->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(markColour());
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.format.setToolTip(markLegend);
        marks.append(mark);
    }
    text1_->setExtraSelections(marks);
    text1_->setToolTip(marks.isEmpty() ? QString() : u"色の付いた行: "_s + markLegend);
    showView(placement);
}

QColor Form3::markColour()
{
    return QColor(255, 240, 176);
}

void Form3::setView(View view)
{
    view_ = view;
    chosenView = view;
    showView(Placement::FromTop);
}

void Form3::showView(Placement placement)
{
    // Rendered only while the page view is chosen; a format whose text is
    // its page has none, and shows its text.
    const QString html = view_ == View::Page && format_ ? format_->pageHtml(text_) : QString();
    const bool page = !html.isEmpty();
    if (page) {
        if (html != html_ || page1_->isHidden()) {
            QScrollBar *vertical = page1_->verticalScrollBar();
            QScrollBar *horizontal = page1_->horizontalScrollBar();
            const int top = placement == Placement::FromTop ? 0 : vertical->value();
            const int left = placement == Placement::FromTop ? 0 : horizontal->value();
            page1_->setSearchPaths(folder_.isEmpty() ? QStringList() : QStringList{folder_});
            page1_->setHtml(html);
            html_ = html;
            vertical->setValue(top);
            horizontal->setValue(left);
        }
    }
    const bool wasPage = page1_->isVisible();
    page1_->setVisible(page);
    text1_->setVisible(!page);
    // The keyboard stays in the view that shows.
    if (page != wasPage && isActiveWindow())
        (page ? static_cast<QWidget *>(page1_) : text1_)->setFocus();
}

QKeySequence Form3::switchKey()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
}

void Form3::followLink(const QUrl &link)
{
    // A place on the page: a footnote, its back link, a heading.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        page1_->scrollToAnchor(link.fragment(QUrl::FullyDecoded));
        return;
    }
    if (opensOutside(link))
        QDesktopServices::openUrl(link);
}

QString Form3::title(const FinishPlan &plan)
{
    if (plan.standing() != FinishPlan::Standing::Readme)
        return baseTitle;
    QString title =
        baseTitle + u"（「%1」を更新した内容）"_s.arg(QFileInfo(plan.path()).fileName());
    // The legend of the tinted lines, where there are any.
    if (!adoptedLinesIn(plan.shown().text, plan.existing().adoption).isEmpty())
        title += u"　色付き: "_s + markLegend;
    return title;
}

QSize Form3::text1Size(const QSize &client)
{
    // The rule is defined on the outer size, but window managers draw frames
    // of their own and report them only after the window is mapped; on the
    // design's frame the rule comes to the client area less 20 twips in
    // height and 5 in width, which is what every platform gets here.
    const double outerHeight = client.height() * twipsPerPixel + designFrameHeight;
    const double outerWidth = client.width() * twipsPerPixel + designFrameWidth;
    return {toPixels(outerWidth - widthAllowance), toPixels(outerHeight - heightAllowance)};
}

void Form3::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the preview as its close box does; the text box leaves
    // the key to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitText1();
}

void Form3::fitText1()
{
    text1_->resize(text1Size(size()));
    page1_->resize(text1_->size());
}

} // namespace tsuzuri
