// The section list editor on list boxes of a test window: the four moves
// and "追加" as tables of clicks, what a move leaves behind (no selection,
// the top of the list, the focus), and handlers that run during a move's
// yield: another move, replaced or deleted lists, the end of the program.

#include "tst_form1_support.h"

#include "platform/programend.h"
#include "template/templatefile.h"
#include "ui/sectioneditor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// Runs @p work the next time events are handled: during the first yield of
// the move that the test starts right after.
void duringNextYield(std::function<void()> work)
{
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

// Answers the "追加" prompt once it is open: types @p text (through key
// events, so Japanese works too) and presses the button named @p button,
// or the Escape key when @p button is "Escape".
// What the prompt showed is kept for the test to check. The record is
// also the context of the waiting, which ends with it.
struct PromptSeen : QObject
{
    bool opened = false;
    QString title;
    QString label;
    QString initialText;
    QStringList buttons;
    bool modal = false;
};

void answerPrompt(const QString &text, const QString &button, PromptSeen *seen)
{
    answerModal<QInputDialog>(
        [=](QInputDialog *dialog) {
            seen->opened = true;
            seen->title = dialog->windowTitle();
            seen->label = dialog->labelText();
            seen->modal = dialog->isModal();
            auto *field = dialog->findChild<QLineEdit *>();
            seen->initialText = field ? field->text() : u"<no field>"_s;
            QPushButton *chosen = nullptr;
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                seen->buttons.append(b->text());
                if (b->text() == button)
                    chosen = b;
            }
            if (field && !text.isEmpty())
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, {});
            if (button == u"Escape"_s)
                QTest::keyClick(field ? static_cast<QWidget *>(field) : dialog, Qt::Key_Escape);
            else if (chosen)
                chosen->click();
            else
                dialog->reject();
        },
        QString(), seen);
}

} // namespace

class TestSectionEditor : public WizardTestCase
{
    Q_OBJECT

public:
    TestSectionEditor() : WizardTestCase(Start::NoWizard) {}

private slots:
    void shouldMoveAsTheClicksSay_data();
    void shouldMoveAsTheClicksSay();
    void shouldLeaveTheSourceUnselectedAtItsTopWithTheFocus();
    void shouldLeaveTheDestinationSelectionAlone();
    void shouldKeepTheLastMovedTextAsIdou();
    void shouldLeaveNoFocusBehindOnAHiddenList();
    void shouldAppendThePromptAnswerAsTyped_data();
    void shouldAppendThePromptAnswerAsTyped();
    void shouldDeleteOnlyAHeadingTheUserAdded();

    void shouldMoveEachHeadingOnceWhenAMoveRunsDuringTheYield_data();
    void shouldMoveEachHeadingOnceWhenAMoveRunsDuringTheYield();
    void shouldChangeNothingWhenTheListsAreReplacedDuringTheYield_data();
    void shouldChangeNothingWhenTheListsAreReplacedDuringTheYield();
    void shouldStopWhenAListIsDeletedDuringTheYield();
    void shouldDoNoListWorkOnceTheProgramEnds_data();
    void shouldDoNoListWorkOnceTheProgramEnds();
    void shouldLetTheListsRepaintAfterAMove();

    void shouldMoveThroughTheLabelButtonsOfTheMainWindow_data();
    void shouldMoveThroughTheLabelButtonsOfTheMainWindow();
    void shouldAddThroughTheMainWindowsTuikaButton();
    void shouldMoveAnEmptyHeadingOfATemplateBack_data();
    void shouldMoveAnEmptyHeadingOfATemplateBack();
    void shouldKeepTheListsWholeWhenBackIsClickedDuringAMove();
    void shouldStopAMoveWhenCancelIsClickedDuringIt();
    void shouldSurviveTheMainWindowClosedDuringAMove();

private:
    void prepare() override;
    void tidy() override;
    void run(const QString &step);
    QListWidget *list(const QString &name) const;
    bool showWindow();

    std::unique_ptr<QWidget> window_;
    QLineEdit *other_ = nullptr;
    QListWidget *list1_ = nullptr;
    QListWidget *list2_ = nullptr;
    QListWidget *list3_ = nullptr;
    SectionEditor *editor_ = nullptr;
};

void TestSectionEditor::prepare()
{
    window_ = std::make_unique<QWidget>();
    window_->setObjectName(u"testWindow"_s);
    window_->resize(300, 240);
    other_ = new QLineEdit(window_.get());
    other_->setGeometry(8, 8, 100, 20);
    list1_ = new QListWidget(window_.get());
    list1_->setObjectName(u"List1"_s);
    list1_->setGeometry(8, 48, 113, 134);
    list2_ = new QListWidget(window_.get());
    list2_->setObjectName(u"List2"_s);
    list2_->setGeometry(168, 48, 113, 134);
    // The main window's hidden List3 beside them: the editor takes a moved
    // heading straight out of its list, and nothing of a move may pass
    // through the window's scratch list, which stays empty.
    list3_ = new QListWidget(window_.get());
    list3_->setObjectName(u"List3"_s);
    list3_->hide();
    editor_ = new SectionEditor(list1_, list2_, window_.get(), window_.get());
}

void TestSectionEditor::tidy()
{
    window_.reset();
}

bool TestSectionEditor::showWindow()
{
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowExposed(window_.get()) || !QTest::qWaitForWindowActive(window_.get()))
        return false;
    other_->setFocus();
    return other_->hasFocus();
}

QListWidget *TestSectionEditor::list(const QString &name) const
{
    return name == u"List1"_s ? list1_ : name == u"List2"_s ? list2_ : nullptr;
}

// A step is a click on a move ("migi", "hidari", "migimigi", "hidahida") or
// the selection of an entry: "1:B" selects the first B of List1, "2:" the
// first empty entry of List2.
void TestSectionEditor::run(const QString &step)
{
    if (step == u"migi"_s)
        editor_->migi();
    else if (step == u"hidari"_s)
        editor_->hidari();
    else if (step == u"migimigi"_s)
        editor_->migimigi();
    else if (step == u"hidahida"_s)
        editor_->hidahida();
    else {
        QListWidget *target = step.startsWith(u'1') ? list1_ : list2_;
        const QString text = step.mid(2);
        for (int i = 0; i < target->count(); ++i) {
            if (target->item(i)->text() == text) {
                target->setCurrentRow(i);
                return;
            }
        }
        QFAIL(qPrintable(u"no entry to select: "_s + step));
    }
}

void TestSectionEditor::shouldMoveAsTheClicksSay_data()
{
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");
    QTest::addColumn<QString>("focus"); // the list that has the focus; empty: neither

    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("→ with nothing selected does nothing")
        << abc << QStringList{} << QStringList{u"migi"_s} << abc << QStringList{} << QString();
    QTest::newRow("← with nothing selected does nothing")
        << QStringList{} << abc << QStringList{u"hidari"_s} << QStringList{} << abc << QString();
    QTest::newRow("→ moves the selected B to the end")
        << abc << QStringList{u"X"_s} << QStringList{u"1:B"_s, u"migi"_s}
        << QStringList{u"A"_s, u"C"_s} << QStringList{u"X"_s, u"B"_s} << u"List1"_s;
    QTest::newRow("→ on the only entry empties List1")
        << QStringList{u"A"_s} << QStringList{} << QStringList{u"1:A"_s, u"migi"_s} << QStringList{}
        << QStringList{u"A"_s} << u"List1"_s;
    QTest::newRow("← on the only entry empties List2")
        << QStringList{} << QStringList{u"A"_s} << QStringList{u"2:A"_s, u"hidari"_s}
        << QStringList{u"A"_s} << QStringList{} << u"List2"_s;
    // The first X leaves, not the selected one: select the last X by row.
    QTest::newRow("← with duplicates takes the first X out")
        << QStringList{u"A"_s} << QStringList{u"X"_s, u"Y"_s, u"X"_s}
        << QStringList{u"2:row2"_s, u"hidari"_s} << QStringList{u"A"_s, u"X"_s}
        << QStringList{u"Y"_s, u"X"_s} << u"List2"_s;
    QTest::newRow("→ then ← returns to the end of List1, not its place")
        << abc << QStringList{} << QStringList{u"1:A"_s, u"migi"_s, u"2:A"_s, u"hidari"_s}
        << QStringList{u"B"_s, u"C"_s, u"A"_s} << QStringList{} << u"List2"_s;
    QTest::newRow("→ on a selected empty entry does nothing")
        << QStringList{u""_s, u"B"_s} << QStringList{} << QStringList{u"1:"_s, u"migi"_s}
        << QStringList{u""_s, u"B"_s} << QStringList{} << QString();
    QTest::newRow("→→ onto a list that has entries")
        << QStringList{u"A"_s, u"B"_s} << QStringList{u"C"_s} << QStringList{u"migimigi"_s}
        << QStringList{} << QStringList{u"C"_s, u"A"_s, u"B"_s} << u"List1"_s;
    QTest::newRow("←← moves everything back in order")
        << QStringList{u"Z"_s} << abc << QStringList{u"hidahida"_s}
        << QStringList{u"Z"_s, u"A"_s, u"B"_s, u"C"_s} << QStringList{} << u"List2"_s;
    QTest::newRow("→→ stops at an empty entry")
        << QStringList{u"A"_s, u""_s, u"B"_s} << QStringList{} << QStringList{u"migimigi"_s}
        << QStringList{u""_s, u"B"_s} << QStringList{u"A"_s} << u"List1"_s;
    // An empty heading in List2 (from an older template) goes back like
    // any other; towards List2 an empty one still stops a move.
    QTest::newRow("←← moves an empty entry back too")
        << QStringList{} << QStringList{u"A"_s, u""_s, u"B"_s} << QStringList{u"hidahida"_s}
        << QStringList{u"A"_s, u""_s, u"B"_s} << QStringList{} << u"List2"_s;
    QTest::newRow("← on a selected empty entry moves it back")
        << QStringList{u"A"_s} << QStringList{u"X"_s, u""_s, u"Y"_s}
        << QStringList{u"2:"_s, u"hidari"_s} << QStringList{u"A"_s, u""_s}
        << QStringList{u"X"_s, u"Y"_s} << u"List2"_s;
    QTest::newRow("→→ on an empty list does nothing")
        << QStringList{} << QStringList{u"A"_s} << QStringList{u"migimigi"_s} << QStringList{}
        << QStringList{u"A"_s} << QString();
    QTest::newRow("→→ with an empty first entry does nothing")
        << QStringList{u""_s, u"A"_s} << QStringList{} << QStringList{u"migimigi"_s}
        << QStringList{u""_s, u"A"_s} << QStringList{} << QString();
    QTest::newRow("→→ with duplicates keeps their order")
        << QStringList{u"A"_s, u"B"_s, u"A"_s} << QStringList{} << QStringList{u"migimigi"_s}
        << QStringList{} << QStringList{u"A"_s, u"B"_s, u"A"_s} << u"List1"_s;
    QTest::newRow("texts compare exactly: case, width and spaces count")
        << QStringList{u"a"_s, u"ａ"_s, u"A "_s, u"A"_s} << QStringList{}
        << QStringList{u"1:A"_s, u"migi"_s} << QStringList{u"a"_s, u"ａ"_s, u"A "_s}
        << QStringList{u"A"_s} << u"List1"_s;
}

void TestSectionEditor::shouldMoveAsTheClicksSay()
{
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);
    QFETCH(QString, focus);

    fill(list1_, list1);
    fill(list2_, list2);
    QVERIFY(showWindow());
    for (const QString &step : steps) {
        if (step == u"2:row2"_s)
            list2_->setCurrentRow(2);
        else
            run(step);
    }

    QCOMPARE(entries(list1_), expected1);
    QCOMPARE(entries(list2_), expected2);
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(list3_->count(), 0);
    QCOMPARE(list1_->hasFocus(), focus == u"List1"_s);
    QCOMPARE(list2_->hasFocus(), focus == u"List2"_s);
    if (QListWidget *source = list(focus)) {
        QVERIFY(source->selectedItems().isEmpty());
        QCOMPARE(source->currentRow(), -1);
    }
}

void TestSectionEditor::shouldLeaveTheSourceUnselectedAtItsTopWithTheFocus()
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many.append(u"見出し%1"_s.arg(i));
    fill(list1_, many);
    QVERIFY(showWindow());
    list1_->setCurrentRow(150);
    list1_->scrollToItem(list1_->item(150));
    QTRY_VERIFY(list1_->verticalScrollBar()->value() > 0);

    editor_->migi();

    many.removeAt(150);
    QCOMPARE(entries(list1_), many);
    QCOMPARE(entries(list2_), QStringList{u"見出し150"_s});
    QCOMPARE(list1_->currentRow(), -1);
    QVERIFY(list1_->selectedItems().isEmpty());
    QCOMPARE(list1_->verticalScrollBar()->value(), 0);
    QVERIFY(list1_->hasFocus());
    // Once the lists have caught up with the change they stay at the top.
    QTest::qWait(50);
    QCOMPARE(list1_->verticalScrollBar()->value(), 0);
    QCOMPARE(list1_->currentRow(), -1);
}

void TestSectionEditor::shouldLeaveTheDestinationSelectionAlone()
{
    fill(list1_, {u"A"_s, u"B"_s});
    fill(list2_, {u"C"_s, u"D"_s});
    QVERIFY(showWindow());
    list2_->setCurrentRow(1);
    list1_->setCurrentRow(0);

    editor_->migi();

    QCOMPARE(entries(list2_), (QStringList{u"C"_s, u"D"_s, u"A"_s}));
    QCOMPARE(list2_->currentRow(), 1);
    QCOMPARE(list2_->selectedItems().value(0)->text(), u"D"_s);

    editor_->migimigi();
    QCOMPARE(entries(list2_), (QStringList{u"C"_s, u"D"_s, u"A"_s, u"B"_s}));
    QCOMPARE(list2_->selectedItems().value(0)->text(), u"D"_s);
}

void TestSectionEditor::shouldKeepTheLastMovedTextAsIdou()
{
    QVERIFY(editor_->idou().isEmpty());
    fill(list1_, {u"A"_s, u"B"_s});
    fill(list2_, {u"C"_s});
    list1_->setCurrentRow(1);
    editor_->migi();
    QCOMPARE(editor_->idou(), u"B"_s);
    editor_->hidari(); // nothing selected in List2: idou stays
    QCOMPARE(editor_->idou(), u"B"_s);
    editor_->hidahida();
    QCOMPARE(editor_->idou(), u"B"_s); // the last one "←←" moved
    QCOMPARE(entries(list1_), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
}

void TestSectionEditor::shouldLeaveNoFocusBehindOnAHiddenList()
{
    // The list's page was left while the move ran: the list does not get
    // the focus, so the field that has it keeps it.
    fill(list1_, {u"A"_s, u"B"_s});
    QVERIFY(showWindow());
    list1_->setCurrentRow(0);
    duringNextYield([this] { list1_->hide(); });
    editor_->migi();
    QCOMPARE(entries(list1_), QStringList{u"B"_s});
    QCOMPARE(entries(list2_), QStringList{u"A"_s});
    QVERIFY(other_->hasFocus());
    list1_->show();
    QVERIFY(other_->hasFocus());
}

void TestSectionEditor::shouldAppendThePromptAnswerAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected2");

    QTest::newRow("answered") << u"謝辞"_s << u"OK"_s << QStringList{u"X"_s, u"謝辞"_s};
    QTest::newRow("spaces kept") << u"  注意 "_s << u"OK"_s << QStringList{u"X"_s, u"  注意 "_s};
    QTest::newRow("full-width spaces inside kept")
        << u"\u3000注意\u3000"_s << u"OK"_s << QStringList{u"X"_s, u"\u3000注意\u3000"_s};
    // Nothing is added for these: List2 stays as it was.
    QTest::newRow("answered with nothing") << QString() << u"OK"_s << QStringList{u"X"_s};
    QTest::newRow("answered with spaces") << u"   "_s << u"OK"_s << QStringList{u"X"_s};
    QTest::newRow("answered with full-width spaces")
        << u"\u3000 \u3000"_s << u"OK"_s << QStringList{u"X"_s};
    QTest::newRow("cancelled after typing")
        << u"捨てる"_s << u"キャンセル"_s << QStringList{u"X"_s};
    QTest::newRow("cancelled with nothing typed")
        << QString() << u"キャンセル"_s << QStringList{u"X"_s};
    QTest::newRow("Escape after typing") << u"捨てる"_s << u"Escape"_s << QStringList{u"X"_s};
    // A heading either list holds is selected there, not added again.
    QTest::newRow("already in List1") << u"A"_s << u"OK"_s << QStringList{u"X"_s};
    QTest::newRow("already in List2") << u"X"_s << u"OK"_s << QStringList{u"X"_s};
}

void TestSectionEditor::shouldAppendThePromptAnswerAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, expected2);

    fill(list1_, {u"A"_s});
    fill(list2_, {u"X"_s});
    QVERIFY(showWindow());
    PromptSeen seen;
    answerPrompt(typed, button, &seen);
    editor_->tuika();

    QVERIFY(seen.opened);
    QCOMPARE(seen.title, u"TSUZURI"_s);
    QCOMPARE(seen.label, u"追加したい項目を入力してください。"_s);
    QCOMPARE(seen.initialText, QString());
    QVERIFY(seen.modal);
    QVERIFY(seen.buttons.contains(u"OK"_s));
    QVERIFY(seen.buttons.contains(u"キャンセル"_s));
    QCOMPARE(entries(list1_), QStringList{u"A"_s});
    QCOMPARE(entries(list2_), expected2);
    // The heading already there is the one chosen.
    if (typed == u"A"_s)
        QCOMPARE(list1_->selectedItems().value(0), list1_->item(0));
    if (typed == u"X"_s)
        QCOMPARE(list2_->selectedItems().value(0), list2_->item(0));
}

void TestSectionEditor::shouldDeleteOnlyAHeadingTheUserAdded()
{
    fill(list1_, {u"A"_s});
    fill(list2_, {u"X"_s});
    QVERIFY(showWindow());
    PromptSeen seen;
    answerPrompt(u"謝辞"_s, u"OK"_s, &seen);
    editor_->tuika();
    QCOMPARE(entries(list2_), (QStringList{u"X"_s, u"謝辞"_s}));
    // Back across with Delete in List2, then Delete in List1 takes it out.
    list2_->setFocus();
    list2_->setCurrentRow(1);
    QTest::keyClick(list2_, Qt::Key_Delete);
    QCOMPARE(entries(list1_), (QStringList{u"A"_s, u"謝辞"_s}));
    list1_->setFocus();
    list1_->setCurrentRow(1);
    QTest::keyClick(list1_, Qt::Key_Delete);
    QCOMPARE(entries(list1_), QStringList{u"A"_s});
    QCOMPARE(entries(list2_), QStringList{u"X"_s});
    // A heading the user did not add stays.
    list1_->setCurrentRow(0);
    QTest::keyClick(list1_, Qt::Key_Delete);
    QCOMPARE(entries(list1_), QStringList{u"A"_s});
}

void TestSectionEditor::shouldMoveEachHeadingOnceWhenAMoveRunsDuringTheYield_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("innerSelects"); // selected before the inner move
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");

    // List1 = [A, B, C], B selected, List2 empty, at the start.
    QTest::newRow("→ of B, then → of the still selected B")
        << u"migi"_s << u"migi"_s << QString() << QStringList{u"A"_s, u"C"_s}
        << QStringList{u"B"_s};
    QTest::newRow("→ of B, then → of C")
        << u"migi"_s << u"migi"_s << u"1:C"_s << QStringList{u"A"_s} << QStringList{u"B"_s, u"C"_s};
    QTest::newRow("→ of B, then ←← of the copy in List2")
        << u"migi"_s << u"hidahida"_s << QString() << QStringList{u"A"_s, u"C"_s, u"B"_s}
        << QStringList{};
    QTest::newRow("→→, then → of the still selected B")
        << u"migimigi"_s << u"migi"_s << QString() << QStringList{}
        << QStringList{u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("→→, then →→") << u"migimigi"_s << u"migimigi"_s << QString() << QStringList{}
                                 << QStringList{u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("→→, then ←← of the copy in List2")
        << u"migimigi"_s << u"hidahida"_s << QString() << QStringList{}
        << QStringList{u"B"_s, u"C"_s, u"A"_s};
    // The inner → takes B itself, so the outer move is void; the inner ←←
    // has meanwhile carried the outer copy back as an entry of its own.
    QTest::newRow("→ of B, then → of the still selected B and ←←")
        << u"migi"_s << u"migi hidahida"_s << QString() << QStringList{u"A"_s, u"C"_s, u"B"_s}
        << QStringList{};
}

void TestSectionEditor::shouldMoveEachHeadingOnceWhenAMoveRunsDuringTheYield()
{
    QFETCH(QString, outer);
    QFETCH(QString, inner);
    QFETCH(QString, innerSelects);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);

    fill(list1_, {u"A"_s, u"B"_s, u"C"_s});
    QVERIFY(showWindow());
    list1_->setCurrentRow(1);
    bool innerRan = false;
    duringNextYield([&] {
        innerRan = true;
        if (!innerSelects.isEmpty())
            run(innerSelects);
        for (const QString &step : inner.split(u' '))
            run(step);
    });
    run(outer);

    QVERIFY(innerRan);
    QCOMPARE(entries(list1_), expected1);
    QCOMPARE(entries(list2_), expected2);
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(list3_->count(), 0);
}

void TestSectionEditor::shouldChangeNothingWhenTheListsAreReplacedDuringTheYield_data()
{
    QTest::addColumn<QString>("outer");
    QTest::newRow("→") << u"migi"_s;
    QTest::newRow("→→") << u"migimigi"_s;
    QTest::newRow("←") << u"hidari"_s;
    QTest::newRow("←←") << u"hidahida"_s;
}

void TestSectionEditor::shouldChangeNothingWhenTheListsAreReplacedDuringTheYield()
{
    // As a template load does: both lists get new entries, some of them
    // equal to the heading on the move. The loaded lists stay as loaded.
    QFETCH(QString, outer);
    fill(list1_, {u"A"_s, u"B"_s});
    fill(list2_, {u"A"_s, u"B"_s});
    list1_->setCurrentRow(0);
    list2_->setCurrentRow(0);
    const QStringList loaded1{u"A"_s, u"B"_s, u"Q"_s};
    const QStringList loaded2{u"A"_s, u"R"_s};
    duringNextYield([&] {
        fill(list1_, loaded1);
        fill(list2_, loaded2);
    });
    run(outer);

    QCOMPARE(entries(list1_), loaded1);
    QCOMPARE(entries(list2_), loaded2);
}

void TestSectionEditor::shouldStopWhenAListIsDeletedDuringTheYield()
{
    fill(list1_, {u"A"_s, u"B"_s});
    fill(list2_, {u"C"_s});
    QPointer<QListWidget> gone = list1_;
    duringNextYield([&] { delete list1_; });
    editor_->migimigi();
    list1_ = nullptr;
    QVERIFY(!gone);
    // The heading did not leave a list that has gone, so no copy stays.
    QCOMPARE(entries(list2_), QStringList{u"C"_s});

    // Every later click is harmless.
    list2_->setCurrentRow(0);
    editor_->hidari();
    editor_->hidahida();
    editor_->migi();
    editor_->migimigi();
    QCOMPARE(entries(list2_), QStringList{u"C"_s});
}

void TestSectionEditor::shouldDoNoListWorkOnceTheProgramEnds_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");
    // The end comes while the first heading is in both lists; it stays so.
    QTest::newRow("→") << u"migi"_s << QStringList{u"A"_s, u"B"_s, u"C"_s} << QStringList{u"A"_s};
    QTest::newRow("→→") << u"migimigi"_s << QStringList{u"A"_s, u"B"_s, u"C"_s}
                        << QStringList{u"A"_s};
}

void TestSectionEditor::shouldDoNoListWorkOnceTheProgramEnds()
{
    QFETCH(QString, outer);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);

    fill(list1_, {u"A"_s, u"B"_s, u"C"_s});
    QVERIFY(showWindow());
    list1_->setCurrentRow(0);
    duringNextYield([] { platform::endProgram(); });
    run(outer);

    QCOMPARE(ends_->count(), 1);
    QCOMPARE(entries(list1_), expected1);
    QCOMPARE(entries(list2_), expected2);
    QCOMPARE(list1_->currentRow(), 0); // not even the selection was cleared

    // Nor does any click after the end.
    PromptSeen seen;
    answerPrompt(u"X"_s, u"OK"_s, &seen);
    editor_->migi();
    editor_->migimigi();
    editor_->hidahida();
    editor_->tuika();
    QTest::qWait(50);
    QVERIFY(!seen.opened);
    QCOMPARE(entries(list1_), expected1);
    QCOMPARE(entries(list2_), expected2);
}

void TestSectionEditor::shouldLetTheListsRepaintAfterAMove()
{
    // A move holds the lists' repaints while it runs; they must come back,
    // also after nested moves and after an end.
    fill(list1_, {u"A"_s, u"B"_s, u"C"_s});
    QVERIFY(showWindow());
    list1_->setCurrentRow(1);
    duringNextYield([this] { editor_->migimigi(); });
    editor_->migi();
    QVERIFY(list1_->updatesEnabled());
    QVERIFY(list2_->updatesEnabled());
    // The nested "→→" took B too, so the outer move took its copy back.
    QCOMPARE(entries(list1_), QStringList{});
    QCOMPARE(entries(list2_), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    // The rows are laid out again once the move is over.
    QTRY_VERIFY(list2_->visualItemRect(list2_->item(2)).top() >
                list2_->visualItemRect(list2_->item(0)).top());

    list2_->setCurrentRow(0);
    duringNextYield([] { platform::endProgram(); });
    editor_->hidari();
    QVERIFY(list1_->updatesEnabled());
    QVERIFY(list2_->updatesEnabled());
}

// The main window's own label buttons, clicked with the mouse on page 3.

namespace {

bool goToPage3(Wizard &wizard)
{
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(wizard.child(u"Command1"_s), Qt::LeftButton);
    return wizard.form1->page() == 3;
}

} // namespace

void TestSectionEditor::shouldMoveThroughTheLabelButtonsOfTheMainWindow_data()
{
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("clicks"); // label buttons, or "1:B" / "2:B" selections
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");
    QTest::addColumn<QString>("focus");

    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    QTest::newRow("→ with nothing selected")
        << abc << QStringList{u"migi"_s} << abc << QStringList{} << QString();
    QTest::newRow("→ of B") << abc << QStringList{u"1:B"_s, u"migi"_s}
                            << QStringList{u"A"_s, u"C"_s} << QStringList{u"B"_s} << u"List1"_s;
    QTest::newRow("→ then ←") << abc << QStringList{u"1:A"_s, u"migi"_s, u"2:A"_s, u"hidari"_s}
                              << QStringList{u"B"_s, u"C"_s, u"A"_s} << QStringList{} << u"List2"_s;
    QTest::newRow("→→") << abc << QStringList{u"migimigi"_s} << QStringList{} << abc << u"List1"_s;
    QTest::newRow("→→ then ←←") << abc << QStringList{u"migimigi"_s, u"hidahida"_s} << abc
                                << QStringList{} << u"List2"_s;
    QTest::newRow("→→ stops at an empty entry")
        << QStringList{u"A"_s, u""_s, u"B"_s} << QStringList{u"migimigi"_s}
        << QStringList{u""_s, u"B"_s} << QStringList{u"A"_s} << u"List1"_s;
}

void TestSectionEditor::shouldMoveThroughTheLabelButtonsOfTheMainWindow()
{
    QFETCH(QStringList, list1);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);
    QFETCH(QString, focus);

    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(goToPage3(wizard));
    auto *l1 = wizard.child<QListWidget>(u"List1"_s);
    auto *l2 = wizard.child<QListWidget>(u"List2"_s);
    QVERIFY(l1 && l2);
    fill(l1, list1);
    for (const QString &click : clicks) {
        if (click.contains(u':')) {
            QListWidget *target = click.startsWith(u'1') ? l1 : l2;
            const QList<QListWidgetItem *> found =
                target->findItems(click.mid(2), Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            QTest::mouseClick(target->viewport(), Qt::LeftButton, {},
                              target->visualItemRect(found.first()).center());
            QVERIFY(found.first()->isSelected());
        } else {
            QWidget *button = wizard.child(click);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    QCOMPARE(entries(l1), expected1);
    QCOMPARE(entries(l2), expected2);
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(wizard.child<QListWidget>(u"List3"_s)->count(), 0);
    QCOMPARE(l1->hasFocus(), focus == u"List1"_s);
    QCOMPARE(l2->hasFocus(), focus == u"List2"_s);
    QVERIFY(l1->selectedItems().isEmpty() || focus != u"List1"_s);
    QVERIFY(l2->selectedItems().isEmpty() || focus != u"List2"_s);
    QCOMPARE(wizard.form1->gather().List1, expected1);
    QCOMPARE(wizard.form1->gather().List2, expected2);
    wizard.close();
}

void TestSectionEditor::shouldAddThroughTheMainWindowsTuikaButton()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(goToPage3(wizard));
    const QStringList start = wizard.form1->gather().List1;
    PromptSeen seen;
    answerPrompt(u"開発者への寄付"_s, u"OK"_s, &seen);
    QTest::mouseClick(wizard.child(u"tuika"_s), Qt::LeftButton);
    QVERIFY(seen.opened);
    QCOMPARE(seen.title, u"TSUZURI"_s);

    PromptSeen cancelled;
    answerPrompt(u"x"_s, u"キャンセル"_s, &cancelled);
    QTest::mouseClick(wizard.child(u"tuika"_s), Qt::LeftButton);
    QVERIFY(cancelled.opened);

    PromptSeen empty;
    answerPrompt(QString(), u"OK"_s, &empty);
    QTest::mouseClick(wizard.child(u"tuika"_s), Qt::LeftButton);
    QVERIFY(empty.opened);

    QCOMPARE(wizard.form1->gather().List2, QStringList{u"開発者への寄付"_s});
    QCOMPARE(wizard.form1->gather().List1, start);
    wizard.close();
}

void TestSectionEditor::shouldMoveAnEmptyHeadingOfATemplateBack_data()
{
    QTest::addColumn<QString>("way"); // a label button, or a key in List2
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");

    const QStringList one{u"A"_s, u""_s};
    const QStringList rest{u"見出し"_s, u"B"_s};
    QTest::newRow("←") << u"hidari"_s << one << rest;
    QTest::newRow("Return") << u"Return"_s << one << rest;
    QTest::newRow("Delete") << u"Delete"_s << one << rest;
    QTest::newRow("←←") << u"hidahida"_s << QStringList{u"A"_s, u"見出し"_s, u""_s, u"B"_s}
                        << QStringList{};
}

void TestSectionEditor::shouldMoveAnEmptyHeadingOfATemplateBack()
{
    // An older template may hold an empty heading among those to write.
    QFETCH(QString, way);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);

    Wizard wizard;
    settei old = startupSettei();
    old.title = u"古い"_s;
    old.List1 = QStringList{u"A"_s};
    old.List2 = QStringList{u"見出し"_s, u""_s, u"B"_s};
    QVERIFY(tmpsaku(old, wizard.programDir.path()));
    QVERIFY(wizard.show());
    QVERIFY(wizard.form1->loadTemplate(u"古い"_s));
    QVERIFY(goToPage3(wizard));
    auto *l2 = wizard.child<QListWidget>(u"List2"_s);
    QCOMPARE(entries(l2), old.List2);

    if (way != u"hidahida"_s) {
        const QRect empty = l2->visualItemRect(l2->item(1));
        QVERIFY(!empty.isEmpty());
        QTest::mouseClick(l2->viewport(), Qt::LeftButton, {}, empty.center());
        QVERIFY(l2->item(1)->isSelected());
    }
    if (way == u"Return"_s)
        QTest::keyClick(l2, Qt::Key_Return);
    else if (way == u"Delete"_s)
        QTest::keyClick(l2, Qt::Key_Delete);
    else
        QTest::mouseClick(wizard.child(way), Qt::LeftButton);

    QCOMPARE(wizard.form1->gather().List1, expected1);
    QCOMPARE(wizard.form1->gather().List2, expected2);
    QCOMPARE(wizard.form1->page(), 3);
    wizard.close();
}

void TestSectionEditor::shouldKeepTheListsWholeWhenBackIsClickedDuringAMove()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(goToPage3(wizard));
    const QStringList start = wizard.form1->gather().List1;
    QVERIFY(start.size() > 2);
    QWidget *back = wizard.child(u"Command2"_s);
    duringNextYield([back] { QTest::mouseClick(back, Qt::LeftButton); });
    QTest::mouseClick(wizard.child(u"migimigi"_s), Qt::LeftButton);

    QCOMPARE(wizard.form1->page(), 2);
    const settei s = wizard.form1->gather();
    QCOMPARE(s.List1, QStringList{});
    QCOMPARE(s.List2, start);
    // Page 3 is hidden, so its list did not take the focus.
    QVERIFY(!wizard.child<QListWidget>(u"List1"_s)->hasFocus());
    wizard.close();
}

void TestSectionEditor::shouldStopAMoveWhenCancelIsClickedDuringIt()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(goToPage3(wizard));
    const QStringList start = wizard.form1->gather().List1;
    QWidget *cancel = wizard.child(u"Command3"_s);
    // Halfway through the move the lists differ from the start: キャンセル
    // asks, and 終了する ends.
    answerMessageBox(pressButton(u"終了する"_s), nullptr, u"discardQuestion"_s);
    duringNextYield([cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
    QTest::mouseClick(wizard.child(u"migimigi"_s), Qt::LeftButton);

    QCOMPARE(ends_->count(), 1);
    const settei s = wizard.form1->gather();
    // The first heading was on its way: in List2 and still in List1.
    QCOMPARE(s.List1, start);
    QCOMPARE(s.List2, QStringList{start.first()});
    wizard.close();
}

void TestSectionEditor::shouldSurviveTheMainWindowClosedDuringAMove()
{
    // As the program runs it: the main window deletes itself when closed.
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(goToPage3(wizard));
    QPointer<Form1> form1 = wizard.form1.release();
    form1->setAttribute(Qt::WA_DeleteOnClose);
    QWidget *migimigi = form1->findChild<QWidget *>(u"migimigi"_s);
    answerMessageBox(pressButton(u"終了する"_s), nullptr, u"discardQuestion"_s);
    duringNextYield([form1] { form1->close(); });
    QTest::mouseClick(migimigi, Qt::LeftButton);
    QTRY_VERIFY(!form1);
}

QTEST_MAIN(TestSectionEditor)
#include "tst_sectioneditor.moc"
