// The template load dialog: its window, what it lists from the template
// folder, loading through OK or a double click, a failed load, closing; and
// the real thing from the welcome page's Label24 into the main window.

#include "tst_form1_support.h"

#include "platform/filelisting.h"
#include "ui/form4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// True only when the whole of bytes was written. WriteOnly truncates an existing file, and an
// empty array still leaves a file behind, since writing 0 bytes returns 0 and the comparison
// holds. The QFile closes on return, so the file is complete when the caller goes on.
bool touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A loader that records the names it is asked for and answers as told.
struct FakeLoader
{
    QStringList asked;
    platform::FileResult answer = platform::FileResult::success(u"x"_s);

    // The function captures this, so the FakeLoader has to outlive any form that holds it and stay
    // at the same address; prepare assigns to fake_ in place for that reason. It reads answer when
    // it is called, not when it is made: a test can change answer while the dialog is open and the
    // next load gets the new one.
    Form4::Loader loader()
    {
        return [this](const QString &name) {
            asked.append(name);
            return answer;
        };
    }
};

// The events go to the viewport, the widget an item view takes mouse events from, and
// visualItemRect gives viewport coordinates, so the centre needs no mapping. The row must exist;
// the caller checks it first.
void doubleClickEntry(QListWidget *list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A real double click: the first press selects, the second opens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// QTest::addColumn and QFETCH pass values as registered meta types; without this the entry column
// of shouldCutTheLastFourCharacters would not compile. It has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestForm4 : public WizardTestCase
{
    Q_OBJECT

public:
    TestForm4() : WizardTestCase(Start::NoWizard) {}

private slots:
    void shouldOpenAsAFixedCentredModelessWindow();
    void shouldPlaceAndCaptionEveryControl_data();
    void shouldPlaceAndCaptionEveryControl();
    void shouldCutTheLastFourCharacters_data();
    void shouldCutTheLastFourCharacters();
    void shouldListTheTemplateFolderInFileSystemOrder();
    void shouldListNothingForAMissingFolder();
    void shouldLoadTheChosenName_data();
    void shouldLoadTheChosenName();
    void shouldKeepOkDisabledUntilANameIsChosen();
    void shouldChooseTheNameTheKeysLandOn_data();
    void shouldChooseTheNameTheKeysLandOn();
    void shouldLoadOnEnterOnAChosenName_data();
    void shouldLoadOnEnterOnAChosenName();
    void shouldStayOpenAndSayWhyWhenLoadingFails();
    void shouldCloseWithoutLoading_data();
    void shouldCloseWithoutLoading();
    void shouldCloseOnEscapeWithoutLoading_data();
    void shouldCloseOnEscapeWithoutLoading();

    void shouldLoadTheExampleIntoTheMainWindow();
    void shouldLeaveTheMainWindowAsItWasWhenTheTemplateIsBad_data();
    void shouldLeaveTheMainWindowAsItWasWhenTheTemplateIsBad();
    void shouldRaiseTheSameDialogFromLabel24();
    void shouldOnlyCloseOnceTheMainWindowIsGone();

private:
    void prepare() override;
    void tidy() override;
    Form4 *open(const QString &folder);

    std::unique_ptr<QTemporaryDir> folder_;
    FakeLoader fake_;
    // Turns null when the form is destroyed. The tests read that as the sign that the dialog
    // closed and deleted itself, and tidy uses it to tell whether there is anything left to close.
    QPointer<Form4> form4_;
};

void TestForm4::prepare()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // Clears the recorded names and puts the answer back to success, so a failure set up by one
    // test does not reach another.
    fake_ = FakeLoader();
}

void TestForm4::tidy()
{
    // A test that stopped at a failed check, or that ends with its dialog open, still has a form
    // here; one that closed it has a null pointer. The folder goes last, when the window that
    // lists it is closed.
    if (form4_)
        form4_->close();
    folder_.reset();
}

// Shows a Form4 on folder with the fake loader and waits for it to appear. Gives null on a timeout
// instead of checking here, because QVERIFY leaves with a plain return and cannot stand in a
// function with a result; callers check the pointer themselves.
Form4 *TestForm4::open(const QString &folder)
{
    // No parent and no delete: the form is expected to destroy itself once closed, which the tests
    // check through form4_.
    form4_ = new Form4(folder, fake_.loader());
    form4_->show();
    if (!QTest::qWaitForWindowExposed(form4_))
        return nullptr;
    return form4_;
}

void TestForm4::shouldOpenAsAFixedCentredModelessWindow()
{
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    // The size leaves a small margin round the controls of the next test: they reach 145 to the
    // right (0 + 145, 80 + 65) and 193 down (176 + 17).
    verifyFixedCentredModelessWindow(form, u"Form4"_s, u"テンプレートのロード"_s, QSize(148, 195));
}

void TestForm4::shouldPlaceAndCaptionEveryControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("List1") << u"List1"_s << QRect(0, 0, 145, 172) << QString();
    QTest::newRow("Command1") << u"Command1"_s << QRect(0, 176, 73, 17) << u"OK"_s;
    QTest::newRow("Command2") << u"Command2"_s << QRect(80, 176, 65, 17) << u"キャンセル"_s;
}

void TestForm4::shouldPlaceAndCaptionEveryControl()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Qt lets a default or auto-default button of a dialog answer Enter from another widget. Both
    // must be off here; Enter on a name is tested in shouldLoadOnEnterOnAChosenName. The text
    // column is compared for buttons only, so the empty text in the List1 row is a filler.
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    } else {
        auto *list = qobject_cast<QListWidget *>(control);
        QVERIFY(list);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!list->isSortingEnabled());
    }
}

// The cut goes by count and not by extension: README has six characters, so RE is left. Exactly
// four leave an empty name, which is still an entry, while fewer than four give no value and so no
// entry.
void TestForm4::shouldCutTheLastFourCharacters_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<std::optional<QString>>("entry");
    QTest::newRow("template") << u"テスト.tmp"_s << std::optional<QString>(u"テスト"_s);
    QTest::newRow("not a template") << u"memo.txt"_s << std::optional<QString>(u"memo"_s);
    QTest::newRow("no extension") << u"README"_s << std::optional<QString>(u"RE"_s);
    QTest::newRow("empty title") << u".tmp"_s << std::optional<QString>(u""_s);
    QTest::newRow("four characters") << u"abcd"_s << std::optional<QString>(u""_s);
    QTest::newRow("three characters") << u"abc"_s << std::optional<QString>();
    QTest::newRow("one character") << u"a"_s << std::optional<QString>();
    // QString counts UTF-16 units, and the emoji takes two: this name has five units but four
    // characters, so nothing is left after the cut. The last row is the counterpart, four units
    // but three characters, and gives no entry.
    QTest::newRow("a character outside the BMP counts once")
        << u"😀abc"_s << std::optional<QString>(u""_s);
    QTest::newRow("and is never split") << u"x😀.tmp"_s << std::optional<QString>(u"x😀"_s);
    QTest::newRow("three with one outside the BMP") << u"a😀b"_s << std::optional<QString>();
}

void TestForm4::shouldCutTheLastFourCharacters()
{
    QFETCH(QString, fileName);
    QFETCH(std::optional<QString>, entry);
    QCOMPARE(Form4::entryName(fileName), entry);
}

void TestForm4::shouldListTheTemplateFolderInFileSystemOrder()
{
    const QDir dir(folder_->path());
    // Chosen to tell the rules apart: abcd and .tmp both come out as the empty name, abc is too
    // short, and memo.txt shows that other extensions are listed. The names are not created in
    // alphabetical order.
    for (const QString &name : {u"テスト.tmp"_s, u"abcd"_s, u"memo.txt"_s, u".hidden.tmp"_s,
                                u"abc"_s, u"zz.tmp"_s, u"aa.tmp"_s, u".tmp"_s})
        QVERIFY(touch(dir.filePath(name)));
    QVERIFY(dir.mkdir(u"sub.tmp"_s));
#ifdef Q_OS_WIN
    // On Windows the hidden attribute hides a file, and a leading dot nothing.
    const QString secret = QDir::toNativeSeparators(dir.filePath(u"secret.tmp"_s));
    QVERIFY(touch(secret));
    QVERIFY(SetFileAttributesW(reinterpret_cast<LPCWSTR>(secret.utf16()), FILE_ATTRIBUTE_HIDDEN));
#endif

    Form4 *form = open(folder_->path());
    QVERIFY(form);
    const QStringList listed = entries(form->findChild<QListWidget *>(u"List1"_s));

    // Every plain, visible file of four characters or more, and ".tmp" as
    // the empty name; no folder, no hidden file, nothing shorter.
    QStringList expected{u"テスト"_s, u""_s, u"memo"_s, u"zz"_s, u"aa"_s, u""_s};
#ifdef Q_OS_WIN
    // Elsewhere the dot in front hides .hidden.tmp; Windows lists it, cut to .hidden. The
    // secret.tmp made above stays out on account of its attribute.
    expected.append(u".hidden"_s);
#endif
    // Compared as sorted copies first, as the order depends on the file system. This checks which
    // names are there and how often, with the empty name twice.
    QStringList sorted = listed;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    // In the order the file system gives them, not sorted.
    QStringList inFolderOrder;
    // The expected order is worked out at run time from the same folder: each name plainFileNames
    // gives, cut by entryName and left out when that has no value.
    for (const QString &name : platform::plainFileNames(folder_->path()))
        if (const auto entry = Form4::entryName(name))
            inFolderOrder.append(*entry);
    QCOMPARE(listed, inFolderOrder);
}

void TestForm4::shouldListNothingForAMissingFolder()
{
    Form4 *form = open(folder_->filePath(u"missing"_s));
    QVERIFY(form);
    QCOMPARE(form->findChild<QListWidget *>(u"List1"_s)->count(), 0);
    // Nothing to choose, so nothing to load: OK stays disabled.
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(fake_.asked.isEmpty());
    QVERIFY(form4_);
}

void TestForm4::shouldLoadTheChosenName_data()
{
    QTest::addColumn<QStringList>("files"); // in the template folder
    QTest::addColumn<QString>("entry");     // the one chosen
    QTest::addColumn<bool>("doubleClick");  // on the entry, else OK

    QTest::newRow("selected, then OK")
        << QStringList{u"テスト.tmp"_s, u"memo.txt"_s} << u"memo"_s << false;
    QTest::newRow("double click, as OK does")
        << QStringList{u"テスト.tmp"_s, u"aa.tmp"_s} << u"テスト"_s << true;
}

// Chooses the entry by a click followed by OK or by a double click, and expects the same outcome
// from both: one request for the name as listed, without an extension, then a dialog that is gone.
void TestForm4::shouldLoadTheChosenName()
{
    QFETCH(QStringList, files);
    QFETCH(QString, entry);
    QFETCH(bool, doubleClick);
    for (const QString &name : files)
        QVERIFY(touch(QDir(folder_->path()).filePath(name)));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    if (doubleClick) {
        // value(0) is null when no entry matches, and row() of null is -1, so the check below
        // fails before anything is clicked.
        const int row = list->row(list->findItems(entry, Qt::MatchExactly).value(0));
        QVERIFY(row >= 0);
        doubleClickEntry(list, row);
    } else {
        const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        QVERIFY(fake_.asked.isEmpty()); // a single click only selects
    }
    if (!doubleClick)
        QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    QCOMPARE(fake_.asked, QStringList{entry});
    // Deletion may wait for the event loop, so this keeps processing events until the pointer is
    // null or the time runs out.
    QTRY_VERIFY(!form4_); // closed and gone
}

void TestForm4::shouldKeepOkDisabledUntilANameIsChosen()
{
    // ".tmp", the template of an empty title, lists as the empty name.
    QVERIFY(touch(QDir(folder_->path()).filePath(u"テスト.tmp"_s)));
    QVERIFY(touch(QDir(folder_->path()).filePath(u".tmp"_s)));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);
    QCOMPARE(list->selectedItems().size(), 0);
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    // Gives a load or a close that should not happen the time to show before its absence is
    // checked.
    QTest::qWait(20);
    QVERIFY(fake_.asked.isEmpty());
    QVERIFY(form4_);

    const QList<QListWidgetItem *> empty = list->findItems(QString(), Qt::MatchExactly);
    QCOMPARE(empty.size(), 1);
    const QPoint at = list->visualItemRect(empty.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(ok->isEnabled());
    // Taking the choice back disables OK again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(list->selectedItems().size(), 0);
    QVERIFY(!ok->isEnabled());

    // The empty name, once chosen, loads like any other.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(ok, Qt::LeftButton);
    // A list holding one empty string differs from an empty list: the loader was asked, and for
    // the empty name.
    QCOMPARE(fake_.asked, QStringList{QString()});
    QTRY_VERIFY(!form4_);
}

// Rows count from 0 and the first name is current at the start. With three names Down goes to row
// 1 and End to row 2; the other cases stay on row 0. There the current item does not change, so
// choosing a name must not depend on such a change.
void TestForm4::shouldChooseTheNameTheKeysLandOn_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row"); // the name chosen
    QTest::newRow("Down") << 3 << int(Qt::Key_Down) << 1;
    QTest::newRow("Down, one name only") << 1 << int(Qt::Key_Down) << 0;
    QTest::newRow("Up on the first name") << 3 << int(Qt::Key_Up) << 0;
    QTest::newRow("Home") << 3 << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << 3 << int(Qt::Key_End) << 2;
    QTest::newRow("End, one name only") << 1 << int(Qt::Key_End) << 0;
}

// The dialog opens with the first name current but not chosen; the first
// move by the keys chooses a name and enables OK, as a click does.
void TestForm4::shouldChooseTheNameTheKeysLandOn()
{
    QFETCH(int, names);
    QFETCH(int, key);
    QFETCH(int, row);
    // Makes name0.tmp, name1.tmp and so on. The list has them in the folder's order, so the checks
    // below go by row and read the name from the list.
    for (int i = 0; i < names; ++i)
        QVERIFY(touch(QDir(folder_->path()).filePath(u"name%1.tmp"_s.arg(i))));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!ok->isEnabled());

    // Sent to the window and not to the list, so that Qt delivers it to whatever has the focus, as
    // with a real key press. That is why the test first waits for an active window and for the
    // focus.
    QTest::keyClick(form->windowHandle(), Qt::Key(key));
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first(), list->item(row));
    QCOMPARE(list->currentRow(), row);
    QVERIFY(ok->isEnabled());
    QVERIFY(fake_.asked.isEmpty());
    const QString name = list->item(row)->text();
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(fake_.asked, QStringList{name});
}

void TestForm4::shouldLoadOnEnterOnAChosenName_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("moveDown"); // to the second name first
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter on the current, unselected name loads it") << int(Qt::Key_Return) << false;
}

void TestForm4::shouldLoadOnEnterOnAChosenName()
{
    QFETCH(int, key);
    QFETCH(bool, moveDown);
    QVERIFY(touch(QDir(folder_->path()).filePath(u"テスト.tmp"_s)));
    QVERIFY(touch(QDir(folder_->path()).filePath(u"aa.tmp"_s)));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    QString chosen;
    if (moveDown) {
        // From the keyboard alone: into the list, down to the second name.
        list->setFocus(Qt::TabFocusReason);
        // Home first puts the start at row 0 whatever was current, so one Down ends on row 1.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedItems().size(), 1);
        chosen = list->selectedItems().first()->text();
        QCOMPARE(chosen, list->item(1)->text());
    } else {
        // As the dialog opens: the focus in the list, the first name
        // highlighted as current, nothing chosen yet.
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(list->selectedItems().isEmpty());
        chosen = list->item(0)->text();
    }
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(fake_.asked, QStringList{chosen});
    QTRY_VERIFY(!form4_);
}

void TestForm4::shouldStayOpenAndSayWhyWhenLoadingFails()
{
    QVERIFY(touch(QDir(folder_->path()).filePath(u"壊れ.tmp"_s)));
    fake_.answer = platform::FileResult::failure(u"/somewhere/tmp/壊れ.tmp"_s,
                                                 u"ファイルが途中で終わっています"_s);
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    // Selects the row as well as making it current, which enables OK for the click.
    list->setCurrentRow(0);

    QString shown;
    QString title;
    // Set up before the click, because the click does not return until the box has been answered:
    // both strings are compared straight after it. The title is copied while the box still exists,
    // and the answer is its first button.
    answerMessageBox(
        [&title](QMessageBox *box) {
            title = box->windowTitle();
            return box->buttons().value(0);
        },
        &shown);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    QCOMPARE(fake_.asked, QStringList{u"壊れ"_s});
    QVERIFY2(shown.contains(QDir::toNativeSeparators(u"/somewhere/tmp/壊れ.tmp"_s)),
             qPrintable(shown));
    QVERIFY2(shown.contains(u"ファイルが途中で終わっています"_s), qPrintable(shown));
    QVERIFY(!title.isEmpty());
    QTest::qWait(20);
    QVERIFY(form4_);
    QVERIFY(form->isVisible());
    QCOMPARE(entries(list), QStringList{u"壊れ"_s});

    // A second try works once the loader succeeds.
    fake_.answer = platform::FileResult::success(u"x"_s);
    // The name is still chosen from before, so OK alone starts the second request.
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(fake_.asked.size(), 2);
    QTRY_VERIFY(!form4_);
}

void TestForm4::shouldCloseWithoutLoading_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("キャンセル") << false;
    QTest::newRow("close box") << true;
}

void TestForm4::shouldCloseWithoutLoading()
{
    QFETCH(bool, closeBox);
    QVERIFY(touch(QDir(folder_->path()).filePath(u"テスト.tmp"_s)));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    // A name is chosen, so a load would be possible; that none is asked for then comes from the
    // way of closing.
    form->findChild<QListWidget *>(u"List1"_s)->setCurrentRow(0);
    if (closeBox)
        form->close();
    else
        QTest::mouseClick(form->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
    QTRY_VERIFY(!form4_);
    QVERIFY(fake_.asked.isEmpty());
}

void TestForm4::shouldCloseOnEscapeWithoutLoading_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("in the list") << u"List1"_s;
    QTest::newRow("on OK") << u"Command1"_s;
    QTest::newRow("on キャンセル") << u"Command2"_s;
}

void TestForm4::shouldCloseOnEscapeWithoutLoading()
{
    QFETCH(QString, focus);
    QVERIFY(touch(QDir(folder_->path()).filePath(u"テスト.tmp"_s)));
    Form4 *form = open(folder_->path());
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    // Chooses a name, which enables OK. The row with the focus on OK needs this, as a disabled
    // button cannot take the focus.
    list->setCurrentRow(0);
    QWidget *target =
        focus == u"List1"_s ? static_cast<QWidget *>(list) : form->findChild<QPushButton *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_VERIFY(!form4_);
    QVERIFY(fake_.asked.isEmpty());
}

// Through the main window. Its template folder is "tmp" in its program folder.

namespace {

// Copies the example template to name, given with its extension, in the tmp folder, which is made
// when it is not there. QFile::copy does not overwrite, so an older file is removed first; with no
// such file the removal fails, and its result is not looked at.
bool putExample(const Wizard &wizard, const QString &name)
{
    const QDir program(wizard.programDir.path());
    if (!program.mkpath(u"tmp"_s))
        return false;
    const QString target = program.filePath(u"tmp/"_s + name);
    QFile::remove(target);
    return QFile::copy(QStringLiteral(TSUZURI_TEST_DATA) + u"/template-example.tmp"_s, target);
}

// Sets every field the template leaves alone to something of the test's own.
void changeUntouchedFields(Wizard &wizard)
{
    // shouldLoadTheExampleIntoTheMainWindow looks at these three after the load. Values changed
    // beforehand show a reset to the default, which untouched fields could hide.
    wizard.child<QComboBox>(u"Combo5"_s)->setCurrentIndex(1);
    wizard.child<QComboBox>(u"Combo7"_s)->setEditText(u"はじめにお読みください"_s);
    wizard.child<QCheckBox>(u"Check1"_s)->setChecked(true);
}

// Takes the user's way to the dialog, a click on the label, then asks the main window for it. Null
// means no dialog, or one that did not appear in time. Templates have to be in place before the
// call, since the list is filled once.
Form4 *openFromLabel24(Wizard &wizard)
{
    QTest::mouseClick(wizard.child(u"Label24"_s), Qt::LeftButton);
    Form4 *form = wizard.form1->form4();
    if (!form || !QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

} // namespace

void TestForm4::shouldLoadTheExampleIntoTheMainWindow()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(putExample(wizard, u"テスト.tmp"_s));
    changeUntouchedFields(wizard);
    const settei before = wizard.form1->gather();

    Form4 *form = openFromLabel24(wizard);
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    QCOMPARE(entries(list), QStringList{u"テスト"_s});
    list->setCurrentRow(0);
    // form is a plain pointer and would dangle once the dialog has deleted itself; the guard turns
    // null instead.
    QPointer<Form4> guard(form);
    // Loaded over fields of the user's own, so the window asks first.
    answerMessageBox(pressButton(u"読み込む"_s), nullptr, u"replaceInputQuestion"_s);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!guard);

    const settei s = wizard.form1->gather();
    QCOMPARE(s.title, u"テスト"_s);
    QCOMPARE(s.sakusya, u"ななし"_s);
    QCOMPARE(s.ver, u"1.0"_s);
    QCOMPARE(s.nitiji, u"4月1日"_s);
    QCOMPARE(s.Combo1, u"Windows 98"_s);
    QCOMPARE(s.Combo2, u"Windows 95以降"_s);
    QCOMPARE(s.Combo3, u"フリーウェア"_s);
    QCOMPARE(s.Combo4, u"自由"_s);
    QCOMPARE(s.hp, u"http://"_s);
    QCOMPARE(s.mail, QString());
    QCOMPARE(s.Combo6, u"-----------------"_s);
    QCOMPARE(s.hozonsaki, u"C:\\"_s);
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(s.List1, (QStringList{u"ソフト紹介"_s, u"謝辞"_s}));
    QCOMPARE(s.List2, (QStringList{u"はじめに"_s, u"注意事項"_s}));
    // The controls show it, not just the record.
    QCOMPARE(wizard.child<QLineEdit>(u"sakusya"_s)->text(), u"ななし"_s);
    QCOMPARE(wizard.child<QComboBox>(u"Combo4"_s)->currentText(), u"自由"_s);
    QCOMPARE(wizard.child<QListWidget>(u"List2"_s)->count(), 2);
    // What a template does not carry stays, and the page does not change.
    QCOMPARE(s.Combo5, before.Combo5);
    QCOMPARE(s.Combo7, before.Combo7);
    QCOMPARE(s.Check1, true);
    QCOMPARE(wizard.form1->page(), 0);
    wizard.close();
}

void TestForm4::shouldLeaveTheMainWindowAsItWasWhenTheTemplateIsBad_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("entry");
    QTest::newRow("cut short") << QByteArray("\"a\"\r\n\"b\"\r\n\"c\"\r\n") << u"cut"_s;
    // Empty but not null, which the test tells apart: this row writes empty.tmp with no bytes,
    // while the null array of the next row leads to memo.txt and no template.
    QTest::newRow("empty file") << QByteArray("") << u"empty"_s;
    // memo.txt lists as memo, and memo.tmp does not exist.
    QTest::newRow("not a template") << QByteArray() << u"memo"_s;
}

void TestForm4::shouldLeaveTheMainWindowAsItWasWhenTheTemplateIsBad()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry);
    Wizard wizard;
    QVERIFY(wizard.show());
    const QDir program(wizard.programDir.path());
    QVERIFY(program.mkpath(u"tmp"_s));
    if (bytes.isNull())
        QVERIFY(touch(program.filePath(u"tmp/memo.txt"_s), "\"x\"\r\n"));
    else
        QVERIFY(touch(program.filePath(u"tmp/"_s + entry + u".tmp"_s), bytes));
    wizard.child<QLineEdit>(u"title"_s)->setText(u"前のまま"_s);
    // Taken with the typed title in place, so the comparison after the failed load would catch a
    // title that was cleared or replaced.
    const settei before = wizard.form1->gather();

    Form4 *form = openFromLabel24(wizard);
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    QString shown;
    // The title was typed: the window asks first, and the warning follows.
    answerMessageBox(
        [&shown](QMessageBox *box) {
            answerMessageBox(pressDefault(), &shown);
            return box->findChild<QPushButton *>(u"load"_s);
        },
        nullptr, u"replaceInputQuestion"_s);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    // For memo this is memo.tmp, a file that was not there: the warning names what was tried and
    // not what was listed.
    QVERIFY2(shown.contains(entry + u".tmp"_s), qPrintable(shown));
    QCOMPARE(wizard.form1->gather(), before);
    QTest::qWait(20);
    QCOMPARE(wizard.form1->form4(), form);
    QVERIFY(form->isVisible());
    wizard.close();
}

void TestForm4::shouldRaiseTheSameDialogFromLabel24()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(putExample(wizard, u"テスト.tmp"_s));
    Form4 *form = openFromLabel24(wizard);
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    list->setCurrentRow(0);
    // A template saved meanwhile does not show: the list is filled once.
    QVERIFY(putExample(wizard, u"もう一つ.tmp"_s));
    // A second click while the dialog is open: the pointer, the entries and the current row must
    // all be as before.
    QTest::mouseClick(wizard.child(u"Label24"_s), Qt::LeftButton);
    QCOMPARE(wizard.form1->form4(), form);
    QCOMPARE(entries(list), QStringList{u"テスト"_s});
    QCOMPARE(list->currentRow(), 0);
    int dialogs = 0;
    // Counts the dialogs among the top-level windows, as a second one could exist that form4()
    // does not give.
    for (QWidget *w : QApplication::topLevelWidgets())
        dialogs += qobject_cast<Form4 *>(w) ? 1 : 0;
    QCOMPARE(dialogs, 1);
    wizard.close();
}

void TestForm4::shouldOnlyCloseOnceTheMainWindowIsGone()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(putExample(wizard, u"テスト.tmp"_s));
    Form4 *form = openFromLabel24(wizard);
    QVERIFY(form);
    QPointer<Form4> guard(form);
    // Destroys the main window while its dialog is open. The dialog must outlive it, as it is used
    // below, and OK must then end in a plain close; no answer to a message box is prepared.
    wizard.form1.reset();
    form->findChild<QListWidget *>(u"List1"_s)->setCurrentRow(0);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

// Makes a main function with a QApplication. The include after it brings in the meta-object code,
// which a Q_OBJECT class defined in a .cpp file needs.
QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
