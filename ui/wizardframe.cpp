#include "ui/wizardframe.h"

#include "ui/artwork.h"
#include "ui/windowsupport.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace tsuzuri {

void buildWizardWindow(QWidget *window)
{
    window->setWindowFlags(kFixedWindowFlags);
    setUpFixedWindow(window, u"Form1"_s, u"TSUZURI(Read Me作れ！このボケナス！！)"_s,
                     QSize(408, 240));
    window->setFont(uiFont());

    // The window shows the button face; the pages the window colour.
    QPalette windowPalette = window->palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    window->setPalette(windowPalette);
    window->setAutoFillBackground(true);

    auto *banner = place(new QLabel(window), u"Picture1"_s, 0, 0, 113, 201);
    banner->setPixmap(bannerPixmap());
}

void placePageAreas(QWidget *window, QWidget *(&pictures)[Navigation::pageCount])
{
    QPalette pagePalette = window->palette();
    pagePalette.setColor(QPalette::Window, pagePalette.color(QPalette::Base));
    pagePalette.setColor(QPalette::WindowText, pagePalette.color(QPalette::Text));
    for (int i = 0; i < Navigation::pageCount; ++i) {
        // One rectangle for all five, one pixel over the banner's right edge.
        pictures[i] = place(new QWidget(window), u"Picture2_%1"_s.arg(i), 112, 0, 297, 201);
        pictures[i]->setPalette(pagePalette);
        pictures[i]->setAutoFillBackground(true);
        pictures[i]->setVisible(i == 0);
    }
}

WizardButtons placeWizardButtons(QWidget *window)
{
    auto *frame1 = place(new QFrame(window), u"Frame1"_s, -16, 208, 425, 2);
    frame1->setFrameShape(QFrame::HLine);
    frame1->setFrameShadow(QFrame::Sunken);

    const auto command = [window](const QString &name, const QString &caption, int x) {
        return plainButton(window, name, caption, QRect(x, 216, 73, 17));
    };
    WizardButtons buttons;
    buttons.preview = command(u"Command4"_s, u"プレビュー"_s, 0);
    buttons.back = command(u"Command2"_s, u"前へ"_s, 168);
    buttons.next = command(u"Command1"_s, Navigation::nextCaption(), 248);
    buttons.cancel = command(u"Command3"_s, u"キャンセル"_s, 328);
    buttons.back->setEnabled(false);
    // Tab goes along the row from left to right and from 次へ into the page
    // that shows, as in a wizard: right after 次へ the first Tab lands on the
    // new page, and the page's last control leads to キャンセル.
    QWidget::setTabOrder(buttons.cancel, buttons.preview);
    QWidget::setTabOrder(buttons.preview, buttons.back);
    QWidget::setTabOrder(buttons.back, buttons.next);
    // Enter at start goes on to the next page, never to キャンセル.
    buttons.next->setFocus();
    return buttons;
}

} // namespace tsuzuri
