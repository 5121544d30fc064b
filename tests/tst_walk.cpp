// A seeded random walk through the real main window: thousands of clicks on
// the page buttons, the label buttons and the list entries, drags within
// List2 and the lists' keys (Return, Delete, Ctrl+Up/Down), some of them
// queued so that they arrive while a move lets pending events run. After
// every step the page state and the two lists must still make sense; a
// drag or a Ctrl+Up/Down, which never yields, must have put List2 in
// exactly the order it asks for, also in the middle of a move.
#include "internalmove.h"
#include "platform/programend.h"
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/labelbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// Steps per walk. The build trees that run everything several times slower
// (the sanitizers, wine) set TSUZURI_WALK_STEPS in the test's environment to
// walk less far from each of the same seeds; the plain build walks the
// whole length.
constexpr int kSteps = 1500;

int walkSteps()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("TSUZURI_WALK_STEPS", &ok);
    return ok && steps > 0 ? steps : kSteps;
}
// Beyond this many headings "追加" is no longer chosen, so that "→→" and
// "←←" (one yield per entry) keep each walk short.
constexpr int kMaxEntries = 40;

enum class Action {
    Next,
    Back,
    Preview,
    Migi,
    Hidari,
    Migimigi,
    Hidahida,
    Tuika,
    SelectList1,
    SelectList2,
    DragList2,
    ReturnList1,
    ReturnList2,
    DeleteList2,
    CtrlUpList2,
    CtrlDownList2,
};
constexpr int kActions = int(Action::CtrlDownList2) + 1;

bool isMove(Action a)
{
    return a == Action::Migi || a == Action::Hidari || a == Action::Migimigi ||
           a == Action::Hidahida || a == Action::ReturnList1 || a == Action::ReturnList2 ||
           a == Action::DeleteList2;
}

bool isReorder(Action a)
{
    return a == Action::DragList2 || a == Action::CtrlUpList2 || a == Action::CtrlDownList2;
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

class Walk
{
public:
    Walk(Form1 &w, quint32 seed) : w_(w), rng_(seed), seed_(seed)
    {
        for (int i = 0; i < 5; ++i)
            pages_[i] = w.findChild<QWidget *>(u"Picture2_%1"_s.arg(i));
        next_ = w.findChild<QPushButton *>(u"Command1"_s);
        back_ = w.findChild<QPushButton *>(u"Command2"_s);
        preview_ = w.findChild<QPushButton *>(u"Command4"_s);
        list1_ = w.findChild<QListWidget *>(u"List1"_s);
        list2_ = w.findChild<QListWidget *>(u"List2"_s);
        list3_ = w.findChild<QListWidget *>(u"List3"_s);
        for (const char *name : {"migi", "hidari", "migimigi", "hidahida", "tuika"})
            labels_ << w.findChild<LabelButton *>(QString::fromLatin1(name));
        expected_ = entries(list1_) + entries(list2_);
    }

    bool complete() const
    {
        return std::all_of(std::begin(pages_), std::end(pages_), [](auto *p) { return p; }) &&
               next_ && back_ && preview_ && list1_ && list2_ && list3_ &&
               !labels_.contains(nullptr);
    }

    // One step: maybe some clicks queued to arrive during the next yield,
    // then one click, then everything queued runs out. Returns the first
    // broken rule, empty when all hold.
    QString step(int number)
    {
        step_ = number;
        const Action action = choose();
        if (isMove(action) || rng_.bounded(4) == 0) {
            const int queued = int(rng_.bounded(4));
            for (int i = 0; i < queued; ++i)
                queue(any());
        }
        perform(action);
        for (int rounds = 0; pending_ > 0 && rounds < 1000; ++rounds)
            QCoreApplication::processEvents();
        if (pending_ > 0)
            fail(u"queued clicks never ran"_s);
        if (failure_.isEmpty())
            checkLists();
        return failure_;
    }

    int clicks() const { return clicks_; }
    int moves() const { return moves_; }
    int duringYield() const { return duringYield_; }
    int reorders() const { return reorders_; }
    int keyMoves() const { return keyMoves_; }
    int reordersDuringYield() const { return reordersDuringYield_; }

private:
    Action choose()
    {
        const int page = w_.page();
        if (page == 3 && rng_.bounded(4) != 0) {
            static const Action editing[] = {
                Action::Migi,        Action::Migi,          Action::Hidari,
                Action::Hidari,      Action::Migimigi,      Action::Hidahida,
                Action::Tuika,       Action::SelectList1,   Action::SelectList1,
                Action::SelectList1, Action::SelectList2,   Action::SelectList2,
                Action::SelectList2, Action::DragList2,     Action::DragList2,
                Action::ReturnList1, Action::ReturnList2,   Action::DeleteList2,
                Action::CtrlUpList2, Action::CtrlDownList2,
            };
            return editing[rng_.bounded(int(std::size(editing)))];
        }
        // Drift towards page 3 so that most of the walk edits the lists, but
        // go past the last page (Finish with no destination) now and then.
        const int r = int(rng_.bounded(10));
        if (r == 0)
            return Action::Preview;
        if (page < 3)
            return r < 7 ? Action::Next : Action::Back;
        if (page == 3)
            return r < 5 ? Action::Next : Action::Back;
        return r < 4 ? Action::Next : Action::Back;
    }

    Action any() { return Action(rng_.bounded(kActions)); }

    void queue(Action action)
    {
        ++pending_;
        QTimer::singleShot(0, &w_, [this, action] { runQueued(action); });
    }

    void runQueued(Action action)
    {
        // No click reaches the main window while a prompt is open.
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(0, &w_, [this, action] { runQueued(action); });
            return;
        }
        --pending_;
        if (inMove_ > 0) {
            ++duringYield_;
            if (isReorder(action))
                ++reordersDuringYield_;
        }
        perform(action);
    }

    void perform(Action action)
    {
        // TSUZURI_WALK_TRACE=1 prints every click, indented by how deep it
        // runs inside other clicks, with both lists before it: enough to
        // replay a failing seed by hand.
        static const bool trace = qEnvironmentVariableIsSet("TSUZURI_WALK_TRACE");
        static const char *const names[] = {"Next",
                                            "Back",
                                            "Preview",
                                            "migi",
                                            "hidari",
                                            "migimigi",
                                            "hidahida",
                                            "tuika",
                                            "select in List1",
                                            "select in List2",
                                            "drag in List2",
                                            "Return in List1",
                                            "Return in List2",
                                            "Delete in List2",
                                            "Ctrl+Up in List2",
                                            "Ctrl+Down in List2"};
        static_assert(std::size(names) == kActions);
        if (trace)
            qInfo("%*sstep %d: %s on page %d, List1 [%s], List2 [%s]", depth_ * 2, "", step_,
                  names[int(action)], int(w_.page()), qPrintable(entries(list1_).join(u'|')),
                  qPrintable(entries(list2_).join(u'|')));
        ++depth_;
        const auto leave = qScopeGuard([this] { --depth_; });
        switch (action) {
        case Action::Next:
            click(next_);
            break;
        case Action::Back:
            if (back_->isEnabled())
                click(back_);
            break;
        case Action::Preview:
            click(preview_);
            break;
        case Action::Migi:
        case Action::Hidari:
        case Action::Migimigi:
        case Action::Hidahida:
            clickLabel(labels_[int(action) - int(Action::Migi)]);
            break;
        case Action::Tuika:
            if (labels_[4]->isVisible() && list1_->count() + list2_->count() < kMaxEntries) {
                answerPrompt();
                clickLabel(labels_[4]);
            }
            break;
        case Action::SelectList1:
            selectEntry(list1_);
            break;
        case Action::SelectList2:
            selectEntry(list2_);
            break;
        case Action::DragList2:
            drag();
            break;
        case Action::ReturnList1:
            moveByKey(list1_, Qt::Key_Return);
            break;
        case Action::ReturnList2:
            moveByKey(list2_, Qt::Key_Return);
            break;
        case Action::DeleteList2:
            moveByKey(list2_, Qt::Key_Delete);
            break;
        case Action::CtrlUpList2:
            reorderByKey(Qt::Key_Up);
            break;
        case Action::CtrlDownList2:
            reorderByKey(Qt::Key_Down);
            break;
        }
        // The page buttons never yield, so their rules hold even in the
        // middle of a move.
        checkPages();
    }

    void click(QWidget *widget, QPoint at = {})
    {
        ++clicks_;
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    void clickLabel(LabelButton *label)
    {
        // Only what the user can see can be clicked.
        if (!label->isVisible())
            return;
        ++moves_;
        ++inMove_;
        click(label);
        --inMove_;
    }

    void selectEntry(QListWidget *list)
    {
        if (!list->isVisible() || list->count() == 0)
            return;
        const int row = int(rng_.bounded(list->count()));
        QListWidgetItem *item = list->item(row);
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        click(list->viewport(), rect.center());
        if (!item->isSelected())
            fail(u"a click on entry %1 of %2 did not select it"_s.arg(row).arg(list->objectName()));
    }

    // A drag of a random entry of List2 to a random place in it. The move
    // happens at once (nothing yields), so the order must be the asked one
    // right after it, wherever the walk is.
    void drag()
    {
        if (!list2_->isVisible() || list2_->count() == 0)
            return;
        const int from = int(rng_.bounded(list2_->count()));
        const int dropRow = int(rng_.bounded(list2_->count() + 1));
        const QStringList expected = testing::afterDrop(entries(list2_), from, dropRow);
        ++clicks_;
        ++reorders_;
        if (!testing::dragWithin(list2_, from, dropRow))
            fail(u"the drag of entry %1 to %2 did not run"_s.arg(from).arg(dropRow));
        else if (entries(list2_) != expected)
            fail(u"after the drag of entry %1 to %2 List2 holds [%3], expected [%4]"_s.arg(from)
                     .arg(dropRow)
                     .arg(entries(list2_).join(u'|'), expected.join(u'|')));
    }

    // The lists' keys reach a list the user can see and has put the focus in.
    bool focusList(QListWidget *list)
    {
        if (!list->isVisible())
            return false;
        list->setFocus(Qt::MouseFocusReason);
        return true;
    }

    void moveByKey(QListWidget *list, Qt::Key key)
    {
        if (!focusList(list))
            return;
        ++clicks_;
        ++moves_;
        ++keyMoves_;
        ++inMove_;
        QTest::keyClick(list, key);
        --inMove_;
    }

    void reorderByKey(Qt::Key key)
    {
        if (!focusList(list2_))
            return;
        const int row = list2_->currentRow();
        const int target = row + (key == Qt::Key_Up ? -1 : 1);
        QStringList expected = entries(list2_);
        const bool moves = row >= 0 && target >= 0 && target < expected.size();
        if (moves)
            expected.move(row, target);
        ++clicks_;
        ++reorders_;
        QTest::keyClick(list2_, key, Qt::ControlModifier);
        if (entries(list2_) != expected)
            fail(u"after Ctrl+%1 on entry %2 List2 holds [%3], expected [%4]"_s
                     .arg(key == Qt::Key_Up ? u"Up"_s : u"Down"_s)
                     .arg(row)
                     .arg(entries(list2_).join(u'|'), expected.join(u'|')));
        else if (moves && list2_->currentRow() != target)
            fail(u"after Ctrl+%1 the current entry is %2, not %3"_s
                     .arg(key == Qt::Key_Up ? u"Up"_s : u"Down"_s)
                     .arg(list2_->currentRow())
                     .arg(target));
    }

    // Answers the "追加" prompt once it is open: types a heading and presses
    // OK, or presses キャンセル, and notes what List2 is to receive: the
    // answer as typed, nothing when cancelled or when it is only spaces.
    void answerPrompt(int attemptsLeft = 100)
    {
        QTimer::singleShot(0, &w_, [this, attemptsLeft] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            if (!dialog) {
                if (attemptsLeft > 0)
                    answerPrompt(attemptsLeft - 1);
                else
                    fail(u"the prompt of 追加 never opened"_s);
                return;
            }
            static const QString answers[] = {
                QString(),       u"はじめに"_s,  u"999"_s,        u"  空白つき  "_s, u"VerUp履歴"_s,
                u"独自の項目"_s, u"caf\u00e9"_s, u"\"quoted\""_s, u"  "_s,           u"\u3000"_s,
            };
            const QString text = answers[rng_.bounded(int(std::size(answers)))];
            const bool accept = rng_.bounded(5) != 0;
            if (auto *edit = dialog->findChild<QLineEdit *>(); edit && !text.isEmpty())
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, {});
            const QString button = accept ? u"OK"_s : u"キャンセル"_s;
            QPushButton *press = nullptr;
            for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
                if (b->text() == button)
                    press = b;
            }
            if (!press) {
                fail(u"the prompt has no button %1"_s.arg(button));
                dialog->reject();
                return;
            }
            if (accept && dialog->textValue() != text)
                fail(u"the prompt holds %1 after typing %2"_s.arg(dialog->textValue(), text));
            const bool blank = text.trimmed().isEmpty();
            // A heading either list holds already is chosen there, not
            // added a second time.
            const QStringList now = entries(list1_) + entries(list2_);
            if (accept && !blank && !now.contains(dialog->textValue()))
                expected_ << dialog->textValue();
            click(press);
        });
    }

    void checkPages()
    {
        const int page = w_.page();
        int visible = 0;
        for (QWidget *p : pages_)
            visible += p->isVisible() ? 1 : 0;
        if (page <= 4 && (visible != 1 || !pages_[page]->isVisible()))
            fail(u"page %1 with %2 pages visible"_s.arg(page).arg(visible));
        if (page > 4 && (visible > 1 || (visible == 1 && !pages_[4]->isVisible())))
            fail(u"page %1 shows a page other than the last"_s.arg(page));
        if (back_->isEnabled() != (page >= 1))
            fail(u"Back is %1 on page %2"_s.arg(back_->isEnabled() ? u"enabled"_s : u"disabled"_s)
                     .arg(page));
        const QString caption = page >= 4 ? u"完了"_s : u"次へ"_s;
        if (next_->text() != caption)
            fail(u"Next reads %1 on page %2"_s.arg(next_->text()).arg(page));
    }

    void checkLists()
    {
        // No move passes through the window's hidden List3: the editor
        // keeps no scratch copy, whatever runs during its yields.
        if (list3_->count() != 0)
            fail(u"List3 holds %1 entries"_s.arg(list3_->count()));
        const QStringList now = entries(list1_) + entries(list2_);
        if (sorted(now) != sorted(expected_))
            fail(u"the lists hold [%1], expected the entries [%2]"_s.arg(now.join(u'|'),
                                                                         expected_.join(u'|')));
    }

    void fail(const QString &what)
    {
        if (failure_.isEmpty())
            failure_ = u"seed %1, step %2: %3"_s.arg(seed_).arg(step_).arg(what);
    }

    Form1 &w_;
    int clicks_ = 0;      // clicks delivered
    int moves_ = 0;       // of them on the label buttons
    int duringYield_ = 0; // queued clicks that ran inside a move
    int reorders_ = 0;    // drags and Ctrl+Up/Down in List2
    int keyMoves_ = 0;    // moves by Return or Delete
    int reordersDuringYield_ = 0;
    QRandomGenerator rng_;
    quint32 seed_;
    int step_ = 0;
    int pending_ = 0;
    int inMove_ = 0;
    int depth_ = 0;
    QString failure_;
    QStringList expected_;
    QWidget *pages_[5] = {};
    QPushButton *next_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *preview_ = nullptr;
    QListWidget *list1_ = nullptr;
    QListWidget *list2_ = nullptr;
    QListWidget *list3_ = nullptr;
    QList<LabelButton *> labels_;
};

} // namespace

class TestWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void shouldKeepPagesAndListsConsistentOnARandomWalk_data();
    void shouldKeepPagesAndListsConsistentOnARandomWalk();
};

void TestWalk::initTestCase()
{
    // The offscreen platform says so at every Preview; nothing to see.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (type == QtWarningMsg && text.startsWith(u"This plugin does not support"_s))
                return;
            defaultHandler(type, context, text);
        });
}

void TestWalk::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList windows;
    for (const QWidget *window : QApplication::topLevelWidgets())
        windows << QString::fromLatin1(window->metaObject()->className()) + u' ' +
                       window->objectName();
    // Gone before the next walk either way, so that one failure stays one.
    for (QWidget *window : QApplication::topLevelWidgets())
        delete window;
    QVERIFY2(windows.isEmpty(),
             qPrintable(u"windows outlived the walk: "_s + windows.join(u", "_s)));
}

void TestWalk::shouldKeepPagesAndListsConsistentOnARandomWalk_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed :
         {1u,    2u,    3u,     7u,     42u,    99u,     123u,    256u,     1000u,    2024u,
          4711u, 8191u, 31337u, 65535u, 99991u, 123456u, 777777u, 1000003u, 2718281u, 3141592u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestWalk::shouldKeepPagesAndListsConsistentOnARandomWalk()
{
    QFETCH(quint32, seed);
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());

    // Finish must never write: no destination, no template.
    int ends = 0;
    platform::resetEndRequest();
    const platform::EndHandler previous = platform::setEndHandler([&ends] { ++ends; });
    const auto restore = qScopeGuard([&] {
        platform::setEndHandler(previous);
        platform::resetEndRequest();
    });

    auto w = std::make_unique<Form1>(
        Form1Options{programFolder.path(), platform::PathRules::native(), {}});
    // The preview belongs to no window; it goes with the walk, also when a
    // check fails halfway.
    const auto closePreview = qScopeGuard([&w] {
        if (w->form3())
            delete w->form3();
    });
    w->findChild<QLineEdit *>(u"hozonsaki"_s)->clear();
    auto *check1 = w->findChild<QCheckBox *>(u"Check1"_s);
    QVERIFY(check1);
    QVERIFY(!check1->isChecked());
    // An empty heading, as an older template can bring; the prompt no
    // longer makes one, but it must move like any other.
    w->findChild<QListWidget *>(u"List2"_s)->addItem(QString());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    // A message box would stop the walk; none is expected, so one that
    // opens is noted and closed.
    bool messageBox = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&messageBox] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messageBox = true;
            box->reject();
        }
    });
    guard.start(100);

    Walk walk(*w, seed);
    QVERIFY(walk.complete());
    const int steps = walkSteps();
    for (int i = 0; i < steps; ++i) {
        const QString failure = walk.step(i);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(!messageBox,
                 qPrintable(u"seed %1, step %2: a message box opened"_s.arg(seed).arg(i)));
        QVERIFY2(ends == 0, qPrintable(u"seed %1, step %2: the program ended"_s.arg(seed).arg(i)));
    }

    QVERIFY2(walk.moves() > 0 && walk.duringYield() > 0,
             "the walk never moved a heading, or no click arrived during a move");
    QVERIFY2(walk.keyMoves() > 0 && walk.reorders() > 0 && walk.reordersDuringYield() > 0,
             "the walk never moved by key, never reordered List2, or never during a move");
    qInfo("seed %u: %d clicks and keys, %d of them moves (%d by key), %d arriving during a move; "
          "%d drags and Ctrl+Up/Down, %d of them during a move",
          seed, walk.clicks(), walk.moves(), walk.keyMoves(), walk.duringYield(), walk.reorders(),
          walk.reordersDuringYield());

    // Cancel at the very end ends the program once, and nothing of ours
    // runs after it. The walk changed the settings, so Cancel asks first:
    // 終了する.
    guard.stop();
    bool asked = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != u"discardQuestion"_s)
            return;
        asked = true;
        if (auto *discard = box->findChild<QPushButton *>(u"discard"_s))
            discard->click();
    });
    answer.start(10);
    const qint16 page = w->page();
    QTest::mouseClick(w->findChild<QPushButton *>(u"Command3"_s), Qt::LeftButton);
    answer.stop();
    QVERIFY(asked);
    QCOMPARE(ends, 1);
    QTest::mouseClick(w->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(w->page(), page);

    // Nothing was written anywhere in the program folder.
    QCOMPARE(QDir(programFolder.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_MAIN(TestWalk)
#include "tst_walk.moc"
