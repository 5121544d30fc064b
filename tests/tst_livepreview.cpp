// The preview that follows the wizard: while Form3 is shown, each pause in
// the user's changes recomposes it once, where it was scrolled to; while it
// is hidden, nothing is composed.

#include "tst_form1_support.h"

#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "template/templatefile.h"
#include "ui/livepreview.h"
#include "ui/sectioneditor.h"

#include <QTextBlock>
#include <QTextDocument>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// Entries are numbered from 0, so headings(3) ends in 見出し2. All are distinct, which lets a lost,
// doubled or misplaced entry show when lists are compared.
QStringList headings(int n, const QString &stem = u"見出し"_s)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << stem + QString::number(i);
    return list;
}

// A quiet spell long enough for any waiting composition to have run.
void settle()
{
    // qWait() keeps the event loop turning, so a waiting timer can fire. A plain sleep would hold
    // the composition back, and a check for no composition would then prove nothing.
    QTest::qWait(3 * LivePreview::delayMs);
}

} // namespace

class TestLivePreview : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldFollowEachChangeOnceWithoutPreview_data();
    void shouldFollowEachChangeOnceWithoutPreview();
    void shouldComposeNothingWhileThePreviewIsHidden();
    void shouldKeepThePlaceThePreviewIsScrolledTo();
    void shouldEndSoundAfterABurstDuringMoveAllRight();
    void shouldLeaveThePreviewWhereItIs();
    void shouldEndWithTheWholeNewText_data();
    void shouldEndWithTheWholeNewText();

private:
    // Shows the wizard and the preview; false when either does not show.
    bool showPreview();
    // Null until the preview has been made, and again once it has been closed. previewText() does
    // not check for this, so call it only while the preview exists.
    Form3 *form3() const { return wizard_->form1->form3(); }
    QString previewText() const { return form3()->text1()->toPlainText(); }
    // What Finish would write, as the preview shows it: with no read-me at
    // the destination, a fresh one.
    QString expected() const
    {
        // The settings are gathered anew at each call, so a QTRY_COMPARE against expected()
        // follows whatever the wizard holds at each try.
        const settei s = wizard_->form1->gather();
        return asShown(readmeFormat(s.Combo8).compose(s));
    }
};

// Returns a bool instead of using QVERIFY inside, because a failed QVERIFY leaves only the
// function it stands in and the test would run on. Callers wrap the call in QVERIFY.
bool TestLivePreview::showPreview()
{
    if (!wizard_->show())
        return false;
    wizard_->click(u"Command4"_s);
    // form3() is tested first, so the wait is never given a null window.
    return form3() && QTest::qWaitForWindowExposed(form3());
}

void TestLivePreview::shouldFollowEachChangeOnceWithoutPreview_data()
{
    // A keyword that picks a branch of the if chain in the test. A new row needs a branch of its
    // own, or nothing changes and the comparison with the old text fails.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("shown"); // a text the preview holds afterwards

    QTest::newRow("keys into a text box") << u"keys"_s << u"Typed"_s;
    QTest::newRow("Japanese into a text box") << u"japanese"_s << u"綴り"_s;
    QTest::newRow("a combo box's choice") << u"combo"_s << u"\uFF1C    種類    \uFF1E"_s;
    QTest::newRow("the format") << u"format"_s << u"- 作成者:"_s;
    QTest::newRow("text typed into a combo box") << u"comboKeys"_s << u"Plan9"_s;
    QTest::newRow("a move in the section editor") << u"move"_s << u"はじめに"_s;
    QTest::newRow("a heading moved within List2") << u"reorder"_s << u"最後"_s;
    QTest::newRow("a loaded template") << u"template"_s << u"テンプレ題"_s;
    QTest::newRow("an opened read-me") << u"readme"_s << u"読み込んだ題"_s;
}

void TestLivePreview::shouldFollowEachChangeOnceWithoutPreview()
{
    QFETCH(QString, change);
    QFETCH(QString, shown);
    QVERIFY(showPreview());
    Form1 *form1 = wizard_->form1.get();
    if (change == u"reorder") {
        settei s = form1->gather();
        s.List2 = {u"最初"_s, u"最後"_s};
        // Filling List2 is itself a change that the preview follows. It is left to run out before
        // the spy and the old text are taken, or its composition could pass for the one the
        // reordering has to cause.
        form1->apply(s);
        settle();
    }
    QSignalSpy compositions(form1, &Form1::composed);
    const QString before = previewText();

    if (change == u"keys") {
        QTest::keyClicks(wizard_->child(u"title"_s), u"Typed"_s);
    } else if (change == u"japanese") {
        // These characters have no key code of their own, so each travels as the text of an
        // unknown key. The two events make one burst, like the typed Latin letters.
        for (const QString &key : {u"綴"_s, u"り"_s})
            QTest::sendKeyEvent(QTest::Click, wizard_->child(u"title"_s), Qt::Key_unknown, key, {});
    } else if (change == u"combo") {
        wizard_->child<QComboBox>(u"Combo5"_s)->setCurrentIndex(1);
    } else if (change == u"format") {
        wizard_->child<QComboBox>(u"Combo8"_s)->setCurrentIndex(2);
    } else if (change == u"comboKeys") {
        auto *combo1 = wizard_->child<QComboBox>(u"Combo1"_s);
        combo1->lineEdit()->clear();
        QTest::keyClicks(combo1, u"Plan9"_s);
    } else if (change == u"move") {
        auto *list1 = wizard_->child<QListWidget>(u"List1"_s);
        list1->setCurrentRow(0);
        form1->editor()->migi();
    } else if (change == u"reorder") {
        wizard_->child<QListWidget>(u"List2"_s)->setCurrentRow(0);
        // Row 0 goes one place down, so 最初, 最後 becomes 最後, 最初. Both headings are in the text
        // before and after, so here it is the difference from the old text that proves the move
        // arrived.
        form1->editor()->moveCurrentWithinList2(1);
    } else if (change == u"template") {
        // The template is a copy of the present settings with another title, written to the
        // program folder first so that loading by that title finds it.
        settei t = form1->gather();
        t.title = u"テンプレ題"_s;
        QVERIFY(tmpsaku(t, wizard_->programDir.path()).ok);
        QVERIFY(form1->loadTemplate(t.title).ok);
    } else if (change == u"readme") {
        settei r = examples::readme();
        r.title = u"読み込んだ題"_s;
        const QString path = wizard_->homeDir.filePath(u"Read Me.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(platform::encodeCp932(composeReadme(r)) + "\r\n");
        file.close();
        QVERIFY(form1->loadReadme(path).ok);
    }

    // Not composed at once: the change waits for the pause after it. An
    // opened read-me stands at the destination: the preview shows its
    // update, which for settings as opened is the file as it is.
    QCOMPARE(compositions.count(), 0);
    const QString want = change == u"readme" ? asShown(platform::decodeCp932(examples::readAll(
                                                   wizard_->homeDir.filePath(u"Read Me.txt"_s))))
                                             : expected();
    QTRY_COMPARE(previewText(), want);
    // Guards against a change that never reached the settings: expected() would then equal the old
    // text and the comparison above would pass at once.
    QVERIFY(previewText() != before);
    QVERIFY(previewText().contains(shown));
    // The right text may be there while a second composition still waits. The count is taken only
    // after a quiet spell, so a late extra one is counted too.
    settle();
    QCOMPARE(compositions.count(), 1); // the whole burst, once
}

void TestLivePreview::shouldComposeNothingWhileThePreviewIsHidden()
{
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    QSignalSpy compositions(form1, &Form1::composed);
    // Goes through typing, a combo box, the section editor, apply() and a direct refreshPreview(),
    // so even an explicit request is covered. It is called in several states of the preview and
    // must not rely on one existing.
    const auto changeEverything = [&] {
        QTest::keyClicks(wizard_->child(u"title"_s), u"Hidden"_s);
        wizard_->child<QComboBox>(u"Combo6"_s)->setCurrentIndex(2);
        wizard_->child<QListWidget>(u"List1"_s)->setCurrentRow(0);
        form1->editor()->migi();
        form1->apply(form1->gather());
        form1->refreshPreview();
    };

    // No preview at all: none is made.
    changeEverything();
    settle();
    QVERIFY(!form1->form3());
    QCOMPARE(compositions.count(), 0);

    // Made by composing, never shown.
    form1->sakusei(form1->gather());
    QCOMPARE(compositions.count(), 1);
    const QString composed = previewText();
    changeEverything();
    settle();
    QCOMPARE(compositions.count(), 1);
    QCOMPARE(previewText(), composed);
    QVERIFY(!form3()->isVisible());

    // Shown, then hidden while a change waits for its pause.
    wizard_->click(u"Command4"_s);
    QVERIFY(QTest::qWaitForWindowExposed(form3()));
    QCOMPARE(compositions.count(), 2);
    QTest::keyClicks(wizard_->child(u"ver"_s), u"9"_s);
    // Makes sure a composition really is waiting when the form is hidden; without that, the
    // unchanged count below would say nothing about hiding.
    QVERIFY(form1->livePreview()->pending());
    form3()->hide();
    settle();
    QCOMPARE(compositions.count(), 2);
    // The 9 serves as a marker, which works only while nothing else in the composed text contains
    // that digit.
    QVERIFY(!previewText().contains(u"9"_s));

    // Closed by its close box: the next change composes nothing either.
    form3()->close();
    // Polled, because the form may go only on a later pass of the event loop. From here on
    // previewText() must not be called.
    QTRY_VERIFY(!form1->form3());
    changeEverything();
    settle();
    QCOMPARE(compositions.count(), 2);
    QVERIFY(!form1->form3());
}

void TestLivePreview::shouldKeepThePlaceThePreviewIsScrolledTo()
{
    QVERIFY(wizard_->show());
    Form1 *form1 = wizard_->form1.get();
    settei s = form1->gather();
    s.List2 = headings(200);
    s.List2.last() = QString(300, u'長'); // the widest line, far below the top
    form1->apply(s);
    wizard_->click(u"Command4"_s);
    QVERIFY(QTest::qWaitForWindowExposed(form3()));
    QPlainTextEdit *text1 = form3()->text1();
    QScrollBar *vertical = text1->verticalScrollBar();
    QScrollBar *horizontal = text1->horizontalScrollBar();
    // A scroll bar clamps its value to its maximum, so the 100 set below would not hold before the
    // range has grown past it.
    QTRY_VERIFY(horizontal->maximum() > 100);
    // Halfway down, so that neither a jump to the top nor one to the end could pass for a kept
    // place.
    vertical->setValue(vertical->maximum() / 2);
    horizontal->setValue(100);
    const int top = vertical->value();
    QVERIFY(top > 0);

    QTest::keyClicks(wizard_->child(u"ver"_s), u"2.0"_s);
    QTRY_COMPARE(previewText(), expected());
    QCOMPARE(vertical->value(), top);
    QCOMPARE(horizontal->value(), 100);

    // A text shorter than the place scrolled to shows its end.
    wizard_->child<QListWidget>(u"List2"_s)->clear();
    QTRY_COMPARE(previewText(), expected());
    QCOMPARE(vertical->value(), vertical->maximum());

    // Preview itself still shows a fresh text from its top.
    wizard_->click(u"Command4"_s);
    QCOMPARE(vertical->value(), 0);
}

void TestLivePreview::shouldEndSoundAfterABurstDuringMoveAllRight()
{
    QVERIFY(showPreview());
    Form1 *form1 = wizard_->form1.get();
    // Large enough for the move to yield many times; the check on sentDuringMove below fails if it
    // is too short for the burst to get in.
    const int n = 3000;
    settei s = form1->gather();
    s.List1 = headings(n);
    s.List2.clear();
    form1->apply(s);
    for (int i = 0; i < 3; ++i)
        wizard_->click(u"Command1"_s);
    QCOMPARE(form1->page(), qint16(3));
    // Waits out the composition that apply() set off, so that it is not counted among those made
    // during the move.
    QTRY_COMPARE(previewText(), expected());

    // Keys and combo choices come in while "→→" yields, one at each pass of
    // the event loop, until the burst is over. The moves keep restarting the
    // timer, so the composition that a pause in them would bring is run
    // here among the keys, halfway through a move.
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    auto *combo5 = wizard_->child<QComboBox>(u"Combo5"_s);
    // Starts the box empty, so that its length at the end tells how many keys arrived.
    ver->clear();
    QSignalSpy compositions(form1, &Form1::composed);
    int sent = 0;
    QTimer burst;
    burst.setInterval(0);
    connect(&burst, &QTimer::timeout, &burst, [&] {
        if (sent == 60) {
            burst.stop();
            return;
        }
        // Ticks 9, 19, 29 and so on change the combo box, the rest type one v. The remainder wraps
        // the choice back to the first entry after the last.
        if (sent % 10 == 9)
            combo5->setCurrentIndex((combo5->currentIndex() + 1) % combo5->count());
        else
            ver->insert(u"v"_s);
        // True at ticks 10, 30 and 50, after that tick's own change. The first composition
        // therefore needs eleven ticks, which is what the check for more than 10 sent asks for.
        if (sent % 20 == 10)
            form1->refreshPreview();
        ++sent;
    });
    burst.start();
    wizard_->click(u"migimigi"_s);
    // The click returns when the move is over, so both numbers are read before the event loop can
    // turn again and add to them.
    const int sentDuringMove = sent;
    const int composedDuringMove = int(compositions.count());
    // The comparisons below run the event loop, so a burst still going would keep changing the
    // settings under them.
    burst.stop();
    QVERIFY2(sentDuringMove > 10, "the burst came in only after the move");
    QVERIFY(composedDuringMove > 0);

    QCOMPARE(entries(wizard_->child<QListWidget>(u"List1"_s)), QStringList());
    QCOMPARE(entries(wizard_->child<QListWidget>(u"List2"_s)), headings(n));
    QTRY_COMPARE(previewText(), expected());
    QVERIFY(previewText().contains(headings(n).last()));
    // One tick in ten went to the combo box: 60 sent leave 54 letters, 25 sent leave 23. A shorter
    // text would mean keys lost during the move.
    QCOMPARE(ver->text(), QString(sent - sent / 10, u'v'));
}

void TestLivePreview::shouldLeaveThePreviewWhereItIs()
{
    QVERIFY(showPreview());
    Form3 *preview = form3();
    // Moved off the place it was given when shown, so that a recomposition putting it back there
    // would be noticed.
    preview->move(preview->pos() + QPoint(17, 11));
    QTRY_VERIFY(preview->isVisible());
    const QRect geometry = preview->geometry();
    // The wizard must be the active window beforehand, or the last check could not tell whether
    // the preview took the focus while it was updated.
    wizard_->form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(wizard_->form1.get()));

    QTest::keyClicks(wizard_->child(u"title"_s), u"Still"_s);
    QTRY_COMPARE(previewText(), expected());
    QCOMPARE(preview->geometry(), geometry);
    QVERIFY(preview->isVisible());
    QVERIFY(QApplication::activeWindow() == wizard_->form1.get());
}

void TestLivePreview::shouldEndWithTheWholeNewText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("between"); // what else happens to the box
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("inPlace"); // edited where it differs, not built anew

    const QString lines = u"first\r\nsecond\r\nthird\r\nfourth\r\n"_s;
    QTest::newRow("the same") << lines << QString() << lines << true;
    QTest::newRow("one character")
        << lines << QString() << u"first\r\nsecoNd\r\nthird\r\nfourth\r\n"_s << true;
    QTest::newRow("a line more") << lines << QString() << lines + u"fifth\r\n"_s << true;
    QTest::newRow("a line less") << lines << QString() << u"first\r\nsecond\r\nthird\r\n"_s << true;
    QTest::newRow("a line inserted")
        << lines << QString() << u"first\r\nsecond\r\n2.5\r\nthird\r\nfourth\r\n"_s << true;
    // In this row and those down to the paragraph separator, the texts differ in their line
    // breaks. CR LF is one break but LF CR is two, so an edit that starts between CR and LF can
    // easily end with a block too many or too few.
    QTest::newRow("CR LF to CR") << lines << QString() << u"first\r\nsecond\rthird\r\nfourth\r\n"_s
                                 << true;
    QTest::newRow("CR to CR LF") << u"first\r\nsecond\rthird\r\nfourth\r\n"_s << QString() << lines
                                 << true;
    QTest::newRow("LF to CR LF") << u"first\r\nsecond\nthird\r\nfourth\r\n"_s << QString() << lines
                                 << true;
    QTest::newRow("CR LF to LF CR")
        << lines << QString() << u"first\r\nsecond\n\rthird\r\nfourth\r\n"_s << true;
    QTest::newRow("last CR LF to CR")
        << lines << QString() << u"first\r\nsecond\r\nthird\r\nfourth\r"_s << true;
    QTest::newRow("paragraph separator")
        << lines << QString() << u"first\r\nsec\u2029ond\r\nthird\r\nfourth\r\n"_s << true;
    QTest::newRow("the first line")
        << lines << QString() << u"First\r\nsecond\r\nthird\r\nfourth\r\n"_s << true;
    // Only "fi" at the start and the last CR LF are shared with the old text, so too little is
    // left to be worth editing in place.
    QTest::newRow("most of it") << lines << QString() << u"fiXXXXXXXXXXXXXXXXXXX\r\n"_s << false;
    QTest::newRow("to nothing") << lines << QString() << QString() << false;
    QTest::newRow("from nothing") << QString() << QString() << lines << true;
    // Old and new text are equal here and in the next row, yet the box no longer holds what was
    // put there. Comparing the two texts alone would leave the foreign content standing.
    QTest::newRow("typed into the box") << lines << u"typed"_s << lines << false;
    QTest::newRow("set from elsewhere") << lines << u"set"_s << lines << false;
}

void TestLivePreview::shouldEndWithTheWholeNewText()
{
    QFETCH(QString, before);
    QFETCH(QString, between);
    QFETCH(QString, after);
    QFETCH(bool, inPlace);

    QPlainTextEdit box;
    // The same object must do both replacements, since the second can edit in place only by
    // relating the new text to the first.
    PreviewText text;
    text.replace(&box, before);
    if (between == u"typed") {
        box.moveCursor(QTextCursor::End);
        box.insertPlainText(u"ab\ncd"_s);
    } else if (between == u"set") {
        // This text has five blocks, just as the four ended lines before it do, so a block count
        // alone would not reveal the change.
        box.setPlainText(u"first\nsecond\nthird\nfourth\nfifth"_s);
    }
    // A document built anew has lost this mark.
    box.document()->firstBlock().setUserState(7);
    text.replace(&box, after);

    QPlainTextEdit reference;
    reference.setPlainText(after);
    // Raw text is compared because toPlainText() turns some characters, such as no-break spaces,
    // into plain ones and could hide a difference.
    QCOMPARE(box.document()->toRawText(), reference.document()->toRawText());
    QCOMPARE(box.document()->blockCount(), reference.document()->blockCount());
    QVERIFY(!box.document()->isModified());
    // A plain setPlainText() leaves no undo steps and an unmodified document, so an edit in place
    // must leave none either.
    QVERIFY(!box.document()->isUndoAvailable());
    QCOMPARE(box.document()->firstBlock().userState() == 7, inPlace);
}

// The class has Q_OBJECT in a source file, so the moc output has to be included here, below its
// full definition, for the test to link.
QTEST_MAIN(TestLivePreview)
#include "tst_livepreview.moc"
