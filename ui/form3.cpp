#include "ui/form3.h"

#include "document/finishplan.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>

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
    font.setFamilies({u"ＭＳ ゴシック"_s, u"MS Gothic"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s,
                      u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(12);
    text1_->setFont(font);
    text1_->move(0, 0);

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
}

} // namespace tsuzuri
