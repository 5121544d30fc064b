// The preview window: what Preview puts into it and shows, and how Text1
// keeps filling the window as it changes size.

#include "tst_form1_support.h"

#include "document/finishplan.h"
#include "document/markdownreadme.h"
#include "document/textlayout.h"

#include "fixtures.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QScopeGuard>
#include <QTextTable>
#include <QToolTip>

#ifdef TSUZURI_TEST_SERVER
#include <QTcpServer>
#endif
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

class TestForm3 : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldOpenWithTheNamedLook();
    void shouldComposeWithoutShowingWhenThereIsNoPreview();
    void shouldPreviewTheSettingsOfThisMoment();
    void shouldTakeNoTypingButCopy();
    void shouldOpenAFreshPreviewAfterItWasClosed();
    void shouldCloseOnEscapeAsByItsCloseBox();
    void shouldScrollLongLinesSideways();
    void shouldSizeText1ByTheFittingRule_data();
    void shouldSizeText1ByTheFittingRule();
    void shouldFillTheWindowAfterShowMaximiseAndRestore();
    void shouldHoldText1AtZeroInATinyWindow();
    void shouldStayOpenWhenTheMainWindowCloses();
    void shouldShowAMarkdownReadmeAsItsPage();
    void shouldShowPicturesFromTheNetworkAsTheirText();
    void shouldSwitchViewsByTabAndItsKey();
    void shouldShowARichReadmeAsTheSiteDoes();
    void shouldOpenOnlyWebAndMailLinks();

private:
    // Shows the page of a README.md at the destination whose section
    // はじめに holds the fixture readme-rich.md, its addresses on @p port,
    // with the picture logo.png (64 by 48) beside it.
    void showRichPage(quint16 port, QPointer<Form3> &form3);
    // Makes Combo8 hold the format @p name.
    void chooseFormat(const QString &name);
    // The preview's view back to the default, for the tests after.
    void tidy() override
    {
        Form3 reset;
        reset.setView(Form3::View::Text);
    }
};

namespace {

// The texts of Page1's headings of @p level, in order.
QStringList pageHeadings(const Form3 *form3, int level)
{
    QStringList found;
    const QTextDocument *document = form3->page1()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // headingLevel() is 0 for an ordinary paragraph, so asking for level 1 or 2 skips body
        // text. Reading blocks of the laid out document tests what the page shows and not the
        // markup behind it.
        if (block.blockFormat().headingLevel() == level)
            found << block.text().trimmed(); // the HTML's line breaks read as spaces
    }
    return found;
}

// The first fragment of Page1 that reads @p text, as a cursor inside it.
QTextCursor fragmentCursor(const Form3 *form3, const QString &text)
{
    const QTextDocument *document = form3->page1()->document();
    QTextCursor found = document->find(text);
    if (!found.isNull())
        found.setPosition(found.selectionStart() + 1);
    return found;
}

// Whether @p cursor's place on the page is in view.
bool inView(const Form3 *form3, const QTextCursor &cursor)
{
    return form3->page1()->viewport()->rect().contains(form3->page1()->cursorRect(cursor).center());
}

// Where a click on @p text of Page1 lands, in its viewport, scrolled into
// view first.
QPoint pointAt(Form3 *form3, const QString &text)
{
    QTextBrowser *page1 = form3->page1();
    QTextCursor cursor = fragmentCursor(form3, text);
    cursor.setPosition(cursor.position() - 1);
    page1->setTextCursor(cursor);
    page1->ensureCursorVisible();
    return page1->cursorRect(cursor).center() + QPoint(3, 0);
}

} // namespace

// Takes the addresses that would go to the user's browser or mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

void TestForm3::chooseFormat(const QString &name)
{
    auto *combo8 = wizard_->child<QComboBox>(u"Combo8"_s);
    const int index = combo8->findText(name);
    // findText() gives -1 for a name that is not offered, and setCurrentIndex(-1) would clear the
    // box. A failed QVERIFY leaves just this function: the calling case runs on, with the failure
    // already recorded.
    QVERIFY(index >= 0);
    combo8->setCurrentIndex(index);
}

void TestForm3::shouldOpenWithTheNamedLook()
{
    Form3 form3;
    QCOMPARE(form3.windowTitle(), u"Read Me ぷれびゅう"_s);
    QCOMPARE(form3.size(), QSize(486, 324));
    QVERIFY(form3.testAttribute(Qt::WA_DeleteOnClose));
    form3.setAttribute(Qt::WA_DeleteOnClose, false);     // it lives on the stack here
    QVERIFY(form3.minimumSize() != form3.maximumSize()); // resizable
    QPlainTextEdit *text1 = form3.text1();
    QCOMPARE(text1->objectName(), u"Text1"_s);
    QCOMPARE(text1->pos(), QPoint(0, 0));
    QVERIFY(text1->isReadOnly());
    QVERIFY(text1->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QCOMPARE(text1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QFont font = text1->font();
    const QStringList faces = font.families();
    QVERIFY(QFontDatabase::families().contains(faces.first()));
    const qsizetype from = faces.first() == u"ＭＳ ゴシック"_s ? 0 : 1;
    QCOMPARE(faces.mid(from, 4),
             QStringList({u"ＭＳ ゴシック"_s, u"MS Gothic"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s}));
    QVERIFY(faces.contains(u"IPAGothic"_s));
    QCOMPARE(font.pointSize(), 12);
    QVERIFY(!font.bold());
    QCOMPARE(font.styleHint(), QFont::Monospace);
    // Whichever face stands in, it is fixed pitch and draws Japanese.
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.horizontalAdvance(u"iiii"_s), metrics.horizontalAdvance(u"MMMM"_s));
    QVERIFY(metrics.inFont(u'ソ'));
}

void TestForm3::shouldComposeWithoutShowingWhenThereIsNoPreview()
{
    Form1 *form1 = wizard_->create();
    // Nothing has made a preview yet, so the sakusei() call below must be what creates the window
    // found afterwards.
    QVERIFY(!form1->form3());
    const settei s = form1->gather();
    const QString text = form1->sakusei(s).fresh().text;
    // The text as composed, CR LF and all, for writing.
    QCOMPARE(text, composeReadme(s));
    QVERIFY(text.contains(u"\r\n"_s));
    QVERIFY(form1->form3());
    QVERIFY(!form1->form3()->isVisible());
    // toPlainText() separates lines with bare line feeds, so the CR LF text is converted by
    // asShown() before the two can match.
    QCOMPARE(form1->form3()->text1()->toPlainText(), asShown(text));
}

void TestForm3::shouldPreviewTheSettingsOfThisMoment()
{
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    // One step forward leads to page 1. The title then goes in as key events with no page change
    // after it, so Preview has to read the field as it stands at the click.
    wizard_->click(u"Command1"_s);
    QTest::keyClicks(wizard_->child(u"title"_s), u"JustTyped"_s);
    wizard_->click(u"Command4"_s);

    QPointer<Form3> form3 = form1->form3();
    QVERIFY(form3);
    QVERIFY(QTest::qWaitForWindowExposed(form3));
    QCOMPARE(form3->text1()->toPlainText(), asShown(composeReadme(form1->gather())));
    // The space before and the line feed after show that the typed title ends its line, with
    // nothing left over behind it.
    QVERIFY(form3->text1()->toPlainText().contains(u" JustTyped\n"_s));
    // Preview leaves the wizard where it was.
    QCOMPARE(form1->page(), qint16(1));
    QVERIFY(wizard_->child(u"Picture2_1"_s)->isVisible());
    QVERIFY(wizard_->child<QPushButton>(u"Command2"_s)->isEnabled());
    QCOMPARE(wizard_->child<QPushButton>(u"Command1"_s)->text(), u"次へ"_s);
    QVERIFY(form1->isVisible());
    // With no parent the preview is not destroyed along with the main window, which
    // shouldStayOpenWhenTheMainWindowCloses() relies on.
    QVERIFY(!form3->parentWidget());
}

void TestForm3::shouldTakeNoTypingButCopy()
{
    QVERIFY(wizard_->show());
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = wizard_->form1->form3();
    QVERIFY(form3);
    form3->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form3));
    QPlainTextEdit *text1 = form3->text1();
    text1->setFocus();
    const QString shown = text1->toPlainText();
    QTest::keyClicks(text1, u"scribble"_s);
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClick(text1, Qt::Key_Delete);
    QTest::keyClick(text1, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, text1, Qt::Key_unknown, u"あ"_s, {});
    QCOMPARE(text1->toPlainText(), shown);
    // Selected and copied by the keyboard: all of it, or from the caret.
    QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(text1->textCursor().selectedText().size(), shown.size());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(text1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    QTest::keyClick(text1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(text1, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(text1->textCursor().selectedText(), shown.section(u'\n', 0, 0));

    // A change in the wizard still shows, in the same window, in front.
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    wizard_->child<QComboBox>(u"Combo5"_s)->setCurrentIndex(3);
    form3->showMinimized();
    wizard_->click(u"Command4"_s);
    QCOMPARE(wizard_->form1->form3(), form3.data());
    QVERIFY(form3->isVisible());
    QVERIFY(!form3->isMinimized());
    QCOMPARE(text1->toPlainText(), asShown(composeReadme(wizard_->form1->gather())));
    QVERIFY(text1->toPlainText().contains(u"☆    種類    ☆"_s));
}

void TestForm3::shouldOpenAFreshPreviewAfterItWasClosed()
{
    QVERIFY(wizard_->show());
    wizard_->click(u"Command4"_s);
    QPointer<Form3> first = wizard_->form1->form3();
    QVERIFY(first);
    first->text1()->setPlainText(u"old"_s);
    first->close();
    // Deletion after close() is deferred to the event loop, so the pointer is polled and not
    // checked at once. form3() must then give null and not the address of the dead window.
    QTRY_VERIFY(!first);
    QVERIFY(!wizard_->form1->form3());
    wizard_->click(u"Command4"_s);
    QVERIFY(wizard_->form1->form3());
    QVERIFY(wizard_->form1->form3()->isVisible());
    QCOMPARE(wizard_->form1->form3()->text1()->toPlainText(),
             asShown(composeReadme(wizard_->form1->gather())));
}

void TestForm3::shouldCloseOnEscapeAsByItsCloseBox()
{
    QVERIFY(wizard_->show());
    wizard_->click(u"Command4"_s);
    QPointer<Form3> preview = wizard_->form1->form3();
    QVERIFY(preview);
    // A widget has the focus only in an active window, so the activation is awaited before Text1
    // is given the focus and asked about it.
    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    // Escape where the user has been typing into the preview.
    QPlainTextEdit *text1 = preview->text1();
    text1->setFocus();
    QVERIFY(text1->hasFocus());
    QTest::keyClicks(text1, u"scribble"_s);
    QTest::keyClick(text1, Qt::Key_Escape);
    QTRY_VERIFY(!preview);
    QVERIFY(!wizard_->form1->form3());
    // Only the preview went: the main window is still there and working.
    QVERIFY(wizard_->form1->isVisible());
    QCOMPARE(ends_->count(), 0);
    wizard_->click(u"Command4"_s);
    QVERIFY(wizard_->form1->form3());
    // What was typed went with its window: the new preview is composed from the settings.
    QVERIFY(!wizard_->form1->form3()->text1()->toPlainText().contains(u"scribble"_s));
}

void TestForm3::shouldScrollLongLinesSideways()
{
    Form3 form3;
    form3.setAttribute(Qt::WA_DeleteOnClose, false);
    const QString line(400, u'x');
    form3.setText(line + u"\r\n"_s + line + u"\r\n"_s);
    form3.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    QPlainTextEdit *text1 = form3.text1();
    // Two lines, each closed by CR LF, make three blocks, the last one empty. A line of 400
    // characters that wrapped would raise the line count above the block count.
    QCOMPARE(text1->document()->blockCount(), 3);
    QCOMPARE(text1->document()->lineCount(), 3); // nothing wrapped
    // The scroll range follows from the layout, which may come after the exposure, so it is
    // polled.
    QTRY_VERIFY(text1->horizontalScrollBar()->maximum() > 0);
}

void TestForm3::shouldSizeText1ByTheFittingRule_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("text1");
    // Outer size on the design frame: client + 120 twips wide, + 405 high.
    // Text1 = outer - 125 wide, - 425 high, to the nearest pixel.
    QTest::newRow("as created") << QSize(486, 324) << QSize(486, 323);
    // A pixel is 15 twips here. Width: 1600 × 15 + 120 - 125 = 23995, or 1599.67, rounds to 1600.
    // Height: 1000 × 15 + 405 - 425 = 14980, or 998.67, rounds to 999.
    QTest::newRow("large") << QSize(1600, 1000) << QSize(1600, 999);
    // Width: 15 + 120 - 125 = 10 twips, 0.67 of a pixel, rounds up to 1. Height: 15 + 405 - 425 =
    // -5 twips rounds to 0.
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 0);
    // The height works out at -20 twips, which would round to -1 pixel, so this row needs the
    // result held at zero.
    QTest::newRow("nothing") << QSize(0, 0) << QSize(0, 0);
    QTest::newRow("flat") << QSize(300, 1) << QSize(300, 0);
}

void TestForm3::shouldSizeText1ByTheFittingRule()
{
    QFETCH(QSize, client);
    QFETCH(QSize, text1);
    QCOMPARE(Form3::text1Size(client), text1);
}

void TestForm3::shouldFillTheWindowAfterShowMaximiseAndRestore()
{
    QVERIFY(wizard_->show());
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = wizard_->form1->form3();
    QVERIFY(QTest::qWaitForWindowExposed(form3));
    // Captures by reference and measures afresh at each call, so one check serves each state of
    // the window. The pixel left free below Text1 is the fitting rule's rounding, as in 324 giving
    // 323.
    const auto fills = [&] {
        const QRect client = form3->rect();
        const QRect box = form3->text1()->geometry();
        return box.topLeft() == QPoint(0, 0) && box.width() == client.width() &&
               box.height() == client.height() - 1;
    };
    QVERIFY(fills());
    const QSize normal = form3->size();

    form3->showMaximized();
    QTRY_VERIFY(form3->isMaximized());
    // The state can change before the new size arrives, so both are awaited; measuring in between
    // could pass on the old geometry.
    QTRY_VERIFY(form3->size() != normal);
    QVERIFY(fills());

    form3->showNormal();
    QTRY_COMPARE(form3->size(), normal);
    QVERIFY(fills());

    form3->resize(700, 200);
    QTRY_COMPARE(form3->size(), QSize(700, 200));
    QCOMPARE(form3->text1()->size(), QSize(700, 199));
}

void TestForm3::shouldHoldText1AtZeroInATinyWindow()
{
    Form3 form3;
    form3.setAttribute(Qt::WA_DeleteOnClose, false);
    form3.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form3));
    form3.resize(1, 1);
    QTRY_COMPARE(form3.size(), QSize(1, 1));
    QCOMPARE(form3.text1()->height(), 0);
    QVERIFY(form3.text1()->width() >= 0);
    // Growing again has to bring the full height back, so the zero above must come from the
    // present size and not stick.
    form3.resize(486, 324);
    QTRY_COMPARE(form3.text1()->size(), QSize(486, 323));
}

void TestForm3::shouldStayOpenWhenTheMainWindowCloses()
{
    QVERIFY(wizard_->show());
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = wizard_->form1->form3();
    // Destroys the main window outright. A preview owned by it would go too, and the QPointer
    // would be null on the next line.
    wizard_->form1.reset();
    QVERIFY(form3);
    QVERIFY(form3->isVisible());
    // No main window is left to reach this preview through, so the case closes it itself and sees
    // it deleted.
    form3->close();
    QTRY_VERIFY(!form3);
}

void TestForm3::shouldShowAMarkdownReadmeAsItsPage()
{
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    settei s = form1->gather();
    s.title = u"綴りアプリ"_s;
    s.List2 = {u"はじめに"_s, u"使い方"_s};
    // A homepage of the form Japanese providers give, which must link as typed.
    const QString homepage = u"http://www.example.ne.jp/~yamada/soft_dl/?a=1&ref=x"_s;
    s.hp = homepage;
    form1->apply(s);
    chooseFormat(u"Markdown (.md)"_s);
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    // The text view is the default, and the text view is what it was.
    QCOMPARE(form3->view(), Form3::View::Text);
    QVERIFY(form3->text1()->isVisible());
    QVERIFY(!form3->page1()->isVisible());

    auto *pageView = form3->findChild<QToolButton *>(u"PageView"_s);
    QVERIFY(pageView && pageView->isVisible());
    QTest::mouseClick(pageView, Qt::LeftButton);
    QCOMPARE(form3->view(), Form3::View::Page);
    QVERIFY(form3->page1()->isVisible());
    QVERIFY(!form3->text1()->isVisible());
    QCOMPARE(form3->page1()->size(), form3->text1()->size());
    QCOMPARE(pageHeadings(form3, 1), QStringList{u"綴りアプリ"_s});
    QCOMPARE(pageHeadings(form3, 2), s.List2);
    QStringList links;
    const QTextDocument *document = form3->page1()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links << format.anchorHref() + u' ' + it.fragment().text();
        }
    }
    QCOMPARE(links, QStringList{homepage + u' ' + homepage});

    // The page follows the wizard, where it is scrolled to.
    settei longer = form1->gather();
    for (int i = 0; i < 80; ++i)
        longer.List2 << u"見出し%1"_s.arg(i);
    form1->apply(longer);
    QTRY_COMPARE(pageHeadings(form3, 2), longer.List2);
    QScrollBar *vertical = form3->page1()->verticalScrollBar();
    QTRY_VERIFY(vertical->maximum() > 0);
    vertical->setValue(vertical->maximum() / 2);
    const int top = vertical->value();
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"新しい題"_s);
    QTRY_COMPARE(pageHeadings(form3, 1), QStringList{u"新しい題"_s});
    QCOMPARE(vertical->value(), top);

    // A text read-me shows as its text in either view.
    chooseFormat(u"Shift_JIS (.txt)"_s);
    QTRY_VERIFY(form3->text1()->isVisible());
    QVERIFY(!form3->page1()->isVisible());
    QCOMPARE(form3->view(), Form3::View::Page);
    chooseFormat(u"Markdown (.md)"_s);
    QTRY_VERIFY(form3->page1()->isVisible());

    // The choice holds for the next preview while the program runs.
    form3->close();
    QTRY_VERIFY(!form1->form3());
    wizard_->click(u"Command4"_s);
    form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    QCOMPARE(form3->view(), Form3::View::Page);
    QVERIFY(form3->page1()->isVisible());

    // And back to the text, which Escape closes as ever.
    QTest::mouseClick(form3->findChild<QToolButton *>(u"TextView"_s), Qt::LeftButton);
    QCOMPARE(form3->view(), Form3::View::Text);
    QVERIFY(form3->text1()->isVisible());
    QVERIFY(!form3->page1()->isVisible());
    QTest::keyClick(form3->text1(), Qt::Key_Escape);
    QTRY_VERIFY(!form1->form3());
}

void TestForm3::shouldShowPicturesFromTheNetworkAsTheirText()
{
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    settei s = form1->gather();
    s.title = u"SampleApp"_s;
    s.List2 = {u"はじめに"_s};
    form1->apply(s);
    chooseFormat(u"Markdown (.md)"_s);
    // A README.md at the destination whose section shows a badge from the
    // network: the preview shows its update, the badge as its text.
    s = form1->gather();
    QString text = composeMarkdown(s);
    const QString heading = u"## はじめに\n"_s;
    // replace() does nothing when the heading is absent, so its presence is checked before the
    // badge is put in under it.
    QVERIFY(text.contains(heading));
    text.replace(heading, heading + u"\n![ビルド状況](https://example.jp/badge.svg)\n"_s);
    // The path comes from the plan for these same settings and rules, so the file lies where the
    // wizard will look for an existing one.
    const QString path = planFinish(s, form1->options().rules).path();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out what is still buffered, so the preview finds the complete file on disk.
    file.close();

    wizard_->click(u"Command4"_s);
    Form3 *form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    QVERIFY(form3->windowTitle().contains(QFileInfo(path).fileName()));
    form3->setView(Form3::View::Page);
    QVERIFY(form3->page1()->isVisible());
    QVERIFY(form3->page1()->toPlainText().contains(u"ビルド状況"_s));
    const QTextDocument *document = form3->page1()->document();
    // A picture would sit in the document as a fragment with an image format, so each fragment is
    // looked at and none may have one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(!it.fragment().charFormat().isImageFormat());
    }
}

void TestForm3::showRichPage(quint16 port, QPointer<Form3> &form3)
{
    Form1 *form1 = wizard_->form1.get();
    settei s = form1->gather();
    s.title = u"RichApp"_s;
    s.List2 = {u"はじめに"_s};
    form1->apply(s);
    chooseFormat(u"Markdown (.md)"_s);
    s = form1->gather();
    QString text = composeMarkdown(s);
    const QString heading = u"## はじめに\n"_s;
    QVERIFY(text.contains(heading));
    const QString body = QString::fromUtf8(examples::fixture(u"readme-rich.md"_s))
                             .replace(u"127.0.0.1:PORT"_s, u"127.0.0.1:"_s + QString::number(port));
    QVERIFY(body.contains(u"<link"_s));
    text.replace(heading, heading + u'\n' + body + u'\n');
    const QString path = planFinish(s, form1->options().rules).path();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    QImage logo(64, 48, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(QFileInfo(path).dir().filePath(u"logo.png"_s)));

    wizard_->click(u"Command4"_s);
    form3 = form1->form3();
    QVERIFY(form3 && QTest::qWaitForWindowExposed(form3));
    QVERIFY(form3->windowTitle().contains(QFileInfo(path).fileName()));
    form3->setView(Form3::View::Page);
    QVERIFY(form3->page1()->isVisible());
}

void TestForm3::shouldSwitchViewsByTabAndItsKey()
{
    QVERIFY(wizard_->show());
    chooseFormat(u"Markdown (.md)"_s);
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = wizard_->form1->form3();
    QVERIFY(form3);
    form3->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form3));
    auto *pageView = form3->findChild<QToolButton *>(u"PageView"_s);
    auto *textView = form3->findChild<QToolButton *>(u"TextView"_s);
    QVERIFY(pageView && textView);
    QCOMPARE(pageView->text(), u"ページ"_s);
    QCOMPARE(textView->text(), u"テキスト"_s);
    const QString key = Form3::switchKey().toString(QKeySequence::NativeText);
    QVERIFY(pageView->toolTip().contains(key));
    QVERIFY(textView->toolTip().contains(key));

    // Tab leaves the text box for the switch, and types nothing.
    QPlainTextEdit *text1 = form3->text1();
    text1->setFocus();
    const QString shown = text1->toPlainText();
    QTest::keyClick(text1, Qt::Key_Tab);
    QTRY_VERIFY(pageView->hasFocus());
    QCOMPARE(text1->toPlainText(), shown);
    // The caption is drawn whole in the button the bar leaves it.
    const QFontMetrics metrics(pageView->font());
    QVERIFY(metrics.height() <= pageView->height());
    QVERIFY(metrics.horizontalAdvance(pageView->text()) <= pageView->width());
    QTest::keyClick(pageView, Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_VERIFY(text1->hasFocus());
    QTest::keyClick(text1, Qt::Key_Tab);
    QTRY_VERIFY(pageView->hasFocus());
    QTest::keyClick(pageView, Qt::Key_Space);
    QCOMPARE(form3->view(), Form3::View::Page);
    QTRY_VERIFY(form3->page1()->hasFocus());

    // In the page, Tab goes through its links and on to テキスト.
    for (int i = 0; i < 10 && !textView->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(textView->hasFocus());
    QVERIFY(QFontMetrics(textView->font()).height() <= textView->height());

    // The key switches from wherever the focus is in the window.
    QTest::keyClick(textView, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form3->view(), Form3::View::Text);
    QTRY_VERIFY(text1->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form3->view(), Form3::View::Page);
    QTRY_VERIFY(form3->page1()->isVisible());
}

// Whether @p font draws every Latin letter in one width, as code wants. A
// face's fixed-pitch flag is not asked: IPA Gothic, the Gothic face a
// system without a Latin monospace face falls back to (wine's), draws its
// half-width letters in one width and its kanji in twice that, so FreeType
// does not flag it, though code lines up in it.
static bool drawsFixedPitch(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(u"iiiiiiii"_s) == metrics.horizontalAdvance(u"MMMMMMMM"_s) &&
           metrics.horizontalAdvance(u"llll"_s) == metrics.horizontalAdvance(u"WWWW"_s);
}

void TestForm3::shouldShowARichReadmeAsTheSiteDoes()
{
    QVERIFY(wizard_->show());
    // Every address the page names from elsewhere is on this server.
#ifdef TSUZURI_TEST_SERVER
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
#else
    const quint16 port = 9;
#endif
    QPointer<Form3> form3;
    showRichPage(port, form3);
    if (QTest::currentTestFailed())
        return;
    QTextBrowser *page1 = form3->page1();
    const QTextDocument *document = page1->document();
    const QString text = page1->toPlainText();

    // Nothing the site strips swallows what follows it or shows itself.
    for (const QString &shown : {u"Everything after the link line is shown"_s,
                                 u"The last line of the page."_s, u"Handlers dropped, text kept."_s,
                                 u"畳まれた本文です。"_s, u"遠くのバッジ"_s, u"遠くの絵"_s})
        QVERIFY2(text.contains(shown), qPrintable(shown));
    for (const QString &hidden : {u"SCRIPTTEXT"_s, u"IFRAMETEXT"_s, u"display"_s, u"[!"_s})
        QVERIFY2(!text.contains(hidden), qPrintable(hidden + u" in "_s + text));
    // Alerts titled, task boxes drawn, the footnote at the foot.
    for (const QString &title : {u"Note"_s, u"Tip"_s, u"Important"_s, u"Warning"_s, u"Caution"_s})
        QVERIFY(text.contains(title + u'\n'));
    QVERIFY(text.contains(u"☑ 済んだこと"_s));
    QVERIFY(text.contains(u"☐ まだのこと"_s));
    QVERIFY(text.indexOf(u"The last line of the page."_s) < text.indexOf(u"脚注の本文です。"_s));

    // The page is selected and copied by the keyboard too.
    page1->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(page1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(u"The last line of the page."_s));
    QVERIFY(page1->isReadOnly());

    // Strikethrough, and inline code in a fixed face on a tinted ground.
    QVERIFY(fragmentCursor(form3, u"古い"_s).charFormat().fontStrikeOut());
    const QTextCharFormat code = fragmentCursor(form3, u"printf()"_s).charFormat();
    QVERIFY2(drawsFixedPitch(code.font()), qPrintable(QFontInfo(code.font()).family()));
    QCOMPARE(code.background().color(), QColor(u"#eff1f3"_s));
    // The code block on its ground, in the fixed face.
    const QTextCursor block = fragmentCursor(form3, u"make install"_s);
    QVERIFY2(drawsFixedPitch(block.charFormat().font()),
             qPrintable(QFontInfo(block.charFormat().font()).family()));
    QTextTable *ground = block.currentTable();
    QVERIFY(ground);
    QCOMPARE(ground->format().background().color(), QColor(u"#f6f8fa"_s));
    // The table: ruled, its header shaded, its alignment kept.
    QTextTable *table = fragmentCursor(form3, u"テスト"_s).currentTable();
    QVERIFY(table);
    QCOMPARE(table->columns(), 3);
    QVERIFY(table->format().border() > 0);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(u"#f6f8fa"_s));
    QCOMPARE(table->cellAt(1, 0).format().background().style(), Qt::NoBrush);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() &
                 (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter),
             Qt::AlignRight);
    QCOMPARE(table->cellAt(1, 2).firstCursorPosition().blockFormat().alignment() &
                 (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter),
             Qt::AlignHCenter);
    // Latin text in a sans face.
    const QString face = QFontInfo(page1->font()).family();
    QVERIFY2(page1->font().families().contains(face), qPrintable(face));
    QVERIFY(!face.contains(u"Serif"_s) && !face.contains(u"Mincho"_s));

    // The picture beside the read-me is drawn at its size; nothing from the
    // server is asked for, nor would it be answered.
    QStringList pictures;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                pictures << format.toImageFormat().name();
                QVERIFY(document->documentLayout()->blockBoundingRect(b).height() >= 48);
            }
        }
    }
    QCOMPARE(pictures, QStringList{u"logo.png"_s});
    const QVariant logo = page1->loadResource(QTextDocument::ImageResource, QUrl(u"logo.png"_s));
    QVERIFY(logo.isValid());
    const QString remote = u"http://127.0.0.1:%1/badge.png"_s.arg(port);
    QVERIFY(!page1->loadResource(QTextDocument::ImageResource, QUrl(remote)).isValid());
    QVERIFY(!page1
                 ->loadResource(QTextDocument::StyleSheetResource,
                                QUrl(u"http://127.0.0.1:%1/site.css"_s.arg(port)))
                 .isValid());
#ifdef TSUZURI_TEST_SERVER
    QVERIFY(!server.waitForNewConnection(300));
#endif
}

void TestForm3::shouldOpenOnlyWebAndMailLinks()
{
    QVERIFY(wizard_->show());
    QPointer<Form3> form3;
    showRichPage(9, form3);
    if (QTest::currentTestFailed())
        return;
    UrlCatcher catcher;
    const QStringList schemes = {u"http"_s, u"https"_s, u"mailto"_s, u"javascript"_s, u"file"_s};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    const auto unset = qScopeGuard([&schemes] {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    QWidget *viewport = form3->page1()->viewport();

    // Hovered, a link shows where it goes.
    const QPoint site = pointAt(form3, u"サイト"_s);
    QTest::mouseMove(viewport, site);
    QTRY_COMPARE(QToolTip::text(), u"https://example.com/site"_s);

    for (const QString &link : {u"サイト"_s, u"メール"_s, u"危険"_s, u"ファイル"_s})
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(form3, link));
    // Even when a link of another kind reaches the page, it opens nothing.
    emit form3->page1()->anchorClicked(QUrl(u"javascript:alert(1)"_s));
    emit form3->page1()->anchorClicked(QUrl(u"file:///etc/passwd"_s));
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(u"https://example.com/site"_s),
                                        QUrl(u"mailto:someone@example.com"_s)}));

    // The footnote's mark takes the page to the footnote, and its back link
    // back to the mark.
    const QTextCursor note = fragmentCursor(form3, u"脚注の本文です。"_s);
    QTextCursor mark;
    const QTextDocument *document = form3->page1()->document();
    for (QTextBlock b = document->begin(); b.isValid() && mark.isNull(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorHref() == u"#fn-1") {
                mark = QTextCursor(form3->page1()->document());
                mark.setPosition(it.fragment().position());
                break;
            }
        }
    }
    QVERIFY(!mark.isNull());
    form3->page1()->setTextCursor(mark);
    form3->page1()->ensureCursorVisible();
    const QPoint markPoint = form3->page1()->cursorRect(mark).center() + QPoint(2, 0);
    QVERIFY(!inView(form3, note));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, markPoint);
    QTRY_VERIFY(inView(form3, note));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(form3, u"\u21a9"_s));
    QTRY_VERIFY(inView(form3, mark));
    QCOMPARE(catcher.urls.size(), 2);
}

// Supplies main(). The moc output is included below it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
