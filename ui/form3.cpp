#include "ui/form3.h"

#include "document/finishplan.h"
#include "document/readmeformat.h"
#include "ui/windowsupport.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>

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

// The view every new preview starts in: the one last chosen while the
// program runs.
Form3::View chosenView = Form3::View::Text;

// The page with every picture that would be fetched from the network
// shown as its alternative text: the preview never goes out to the network.
// The author's own <img> tags count too, their attributes in any order.
QString withoutRemotePictures(const QString &html)
{
    static const QRegularExpression picture(u"<img\\b[^>]*>"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(uR"re(\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)'))re"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alternative(uR"re(\balt\s*=\s*(?:"([^"]*)"|'([^']*)'))re"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression remote(uR"re(^\s*(?:[A-Za-z][A-Za-z0-9+.\-]*:|//))re"_s);
    const auto value = [](const QRegularExpressionMatch &m) {
        return m.hasMatch() ? (m.captured(1).isNull() ? m.captured(2) : m.captured(1)) : QString();
    };
    QString out;
    qsizetype from = 0;
    auto it = picture.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString tag = m.captured();
        if (!remote.match(value(source.match(tag))).hasMatch())
            continue;
        out += QStringView(html).mid(from, m.capturedStart() - from);
        out += value(alternative.match(tag)); // already escaped, as the tag holds it
        from = m.capturedEnd();
    }
    out += QStringView(html).mid(from);
    return out;
}

QToolButton *cornerButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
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

    page1_ = new QTextBrowser(this);
    page1_->setObjectName(u"Page1"_s);
    // Links show where they go; following one is the reader's job, not
    // the preview's.
    page1_->setOpenLinks(false);
    page1_->setOpenExternalLinks(false);
    page1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page1_->move(0, 0);
    page1_->hide();

    pageView_ = cornerButton(this, u"PageView"_s, u"頁"_s, u"サイトでの見え方で表示します"_s);
    text1_->setCornerWidget(pageView_);
    textView_ = cornerButton(this, u"TextView"_s, u"文"_s, u"テキストのまま表示します"_s);
    page1_->setCornerWidget(textView_);
    connect(pageView_, &QToolButton::clicked, this, [this] { setView(View::Page); });
    connect(textView_, &QToolButton::clicked, this, [this] { setView(View::Text); });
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
    showView(placement);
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
            page1_->setHtml(withoutRemotePictures(html));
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

QString Form3::title(const FinishPlan &plan)
{
    if (plan.standing() != FinishPlan::Standing::Readme)
        return baseTitle;
    return baseTitle + u"（「%1」を更新した内容）"_s.arg(QFileInfo(plan.path()).fileName());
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
