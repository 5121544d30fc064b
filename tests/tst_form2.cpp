// The destination folder chooser: its window, the drive list and the
// directory list, what OK writes into hozonsaki, closing without writing;
// and the real thing from page 4's "..." label.

#include "tst_form1_support.h"

#include "ui/combowidth.h"
#include "ui/dirlist.h"
#include "ui/form2.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QTreeWidgetItem *entry(QTreeWidget *list, const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.first() : nullptr;
}

// The entries as shown, top to bottom, each with its depth of indentation.
QStringList shown(QTreeWidget *list)
{
    QStringList lines;
    for (QTreeWidgetItem *item = list->topLevelItem(0); item; item = list->itemBelow(item)) {
        int depth = 0;
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            ++depth;
        lines.append(QString(depth, u' ') + item->text(0));
    }
    return lines;
}

void clickEntry(QTreeWidget *list, QTreeWidgetItem *item)
{
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void doubleClickEntry(QTreeWidget *list, QTreeWidgetItem *item)
{
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestForm2 : public WizardTestCase
{
    Q_OBJECT

public:
    TestForm2() : WizardTestCase(Start::NoWizard) {}

private slots:
    void shouldOpenAsAFixedCentredModelessWindow();
    void shouldPlaceAndCaptionEveryControl_data();
    void shouldPlaceAndCaptionEveryControl();
    void shouldWriteTheCurrentFolderOnOkStraightAway();
    void shouldOpenAtAnExistingHozonsaki_data();
    void shouldOpenAtAnExistingHozonsaki();
    void shouldWriteTheHighlightedFolderOnOk_data();
    void shouldWriteTheHighlightedFolderOnOk();
    void shouldShowParentsOpenFolderAndSortedSubfolders();
    void shouldOpenAFolderOnADoubleClickOnly();
    void shouldEndWithTheSeparatorOnlyAtARoot();
    void shouldOpenTheRootOfAChosenDrive();
    void shouldOfferTheRootAndTheMountedVolumesOnce();
    void shouldShowAFolderThatCannotBeReadWithoutSubfolders();
    void shouldCloseWithoutWriting_data();
    void shouldCloseWithoutWriting();
    void shouldOnlyCloseWhenTheFieldIsGone();

    void shouldWriteIntoTheMainWindowsHozonsaki();
    void shouldOpenAtTheMainWindowsDestination();
    void shouldRaiseTheSameChooserFromTheDots();

private:
    void prepare() override;
    void tidy() override;
    Form2 *open();
    DirList *dir1() const { return form2_->findChild<DirList *>(u"Dir1"_s); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QWidget> main_;
    QPointer<QLineEdit> hozonsaki_;
    QPointer<Form2> form2_;
    QString previousCurrent_;
    QString start_;     // the current folder the chooser opens at
    QString untouched_; // hozonsaki at the start: a folder that does not exist
};

void TestForm2::prepare()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    const QDir dir(folder_->path());
    for (const QString &name : {u"b"_s, u"A"_s, u"c"_s, u"日本語"_s, u".hidden"_s, u"sub/deeper"_s})
        QVERIFY(dir.mkpath(name));
#ifdef Q_OS_WIN
    // What a leading dot does elsewhere, the hidden attribute does on Windows.
    const QString hidden = QDir::toNativeSeparators(dir.filePath(u".hidden"_s));
    QVERIFY(SetFileAttributesW(reinterpret_cast<LPCWSTR>(hidden.utf16()), FILE_ATTRIBUTE_HIDDEN));
#endif
    QFile file(dir.filePath(u"file.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    previousCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_->path()));
    start_ = QDir::currentPath();

    main_ = std::make_unique<QWidget>();
    main_->setObjectName(u"testMain"_s);
    untouched_ = native(start_ + u"/まだない/"_s);
    hozonsaki_ = new QLineEdit(untouched_, main_.get());
}

void TestForm2::tidy()
{
    if (form2_)
        form2_->close();
    main_.reset();
    QDir::setCurrent(previousCurrent_);
    folder_.reset();
}

Form2 *TestForm2::open()
{
    form2_ = new Form2(hozonsaki_);
    form2_->show();
    if (!QTest::qWaitForWindowExposed(form2_))
        return nullptr;
    return form2_;
}

void TestForm2::shouldOpenAsAFixedCentredModelessWindow()
{
    Form2 *form = open();
    QVERIFY(form);
    verifyFixedCentredModelessWindow(form, u"Form2"_s, u"保存先指定"_s, QSize(202, 237));
}

void TestForm2::shouldPlaceAndCaptionEveryControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next"); // the next control in focus order
    QTest::newRow("Drive1") << u"Drive1"_s << QRect(0, 0, 201, 20) << QString() << u"Dir1"_s;
    QTest::newRow("Dir1") << u"Dir1"_s << QRect(0, 24, 201, 188) << QString() << u"Command1"_s;
    QTest::newRow("Command1") << u"Command1"_s << QRect(0, 216, 97, 17) << u"OK"_s << u"Command2"_s;
    QTest::newRow("Command2") << u"Command2"_s << QRect(104, 216, 97, 17) << u"キャンセル"_s
                              << QString();
}

void TestForm2::shouldPlaceAndCaptionEveryControl()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, next);
    Form2 *form = open();
    QVERIFY(form);
    QWidget *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->autoDefault());
    }
    if (!next.isEmpty()) {
        QWidget *following = control->nextInFocusChain();
        while (following && following->focusPolicy() == Qt::NoFocus)
            following = following->nextInFocusChain();
        // The directory list's viewport and scroll bars take no focus.
        QVERIFY(following);
        QCOMPARE(following->objectName(), next);
    }
}

void TestForm2::shouldWriteTheCurrentFolderOnOkStraightAway()
{
    Form2 *form = open();
    QVERIFY(form);
    QCOMPARE(form->path(), native(start_));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), native(start_));
    QTRY_VERIFY(!form2_);
}

void TestForm2::shouldShowParentsOpenFolderAndSortedSubfolders()
{
    Form2 *form = open();
    QVERIFY(form);
    QStringList expected;
    QStringList chain = start_.split(u'/', Qt::SkipEmptyParts);
    // A Windows path begins with its drive, which the root entry shows.
    if (!chain.isEmpty() && chain.first().endsWith(u':'))
        chain.removeFirst();
    expected.append(native(QDir::rootPath()));
    for (int i = 0; i < chain.size(); ++i)
        expected.append(QString(i + 1, u' ') + chain.at(i));
    // Sorted by name regardless of case; no hidden folder, no file.
    const QString inner(chain.size() + 1, u' ');
    for (const QString &name : {u"A"_s, u"b"_s, u"c"_s, u"sub"_s, u"日本語"_s})
        expected.append(inner + name);
    QCOMPARE(shown(dir1()), expected);
    // The open folder is the highlighted one.
    QCOMPARE(dir1()->currentItem()->text(0), chain.last());
    // Open folders and closed ones look apart.
    const QTreeWidgetItem *open = dir1()->currentItem();
    QVERIFY(!open->icon(0).isNull());
    QVERIFY(!open->child(0)->icon(0).isNull());
    QVERIFY(open->icon(0).cacheKey() != open->child(0)->icon(0).cacheKey());
}

void TestForm2::shouldOpenAFolderOnADoubleClickOnly()
{
    Form2 *form = open();
    QVERIFY(form);
    QTreeWidgetItem *a = entry(dir1(), u"A"_s);
    QVERIFY(a);
    clickEntry(dir1(), a);
    QCOMPARE(dir1()->currentItem(), a); // highlighted
    QCOMPARE(form->path(), native(start_));

    QTreeWidgetItem *sub = entry(dir1(), u"sub"_s);
    QVERIFY(sub);
    doubleClickEntry(dir1(), sub);
    const QString subPath = start_ + u"/sub"_s;
    QCOMPARE(form->path(), native(subPath));
    QVERIFY(entry(dir1(), u"deeper"_s));
    QVERIFY(!entry(dir1(), u"A"_s)); // the siblings are gone

    // Highlight a subfolder, then OK: the highlighted one is written.
    clickEntry(dir1(), entry(dir1(), u"deeper"_s));
    QCOMPARE(form->path(), native(subPath));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), native(subPath + u"/deeper"_s));
}

void TestForm2::shouldOpenAtAnExistingHozonsaki_data()
{
    // hozonsaki as typed, relative to the test's folder ("" for none); the
    // folder the chooser opens at, relative to it ("." for the current
    // folder, where it opens when hozonsaki names no folder).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opens");
    QTest::newRow("a folder") << u"sub/deeper"_s << u"sub/deeper"_s;
    QTest::newRow("a folder with a closing separator") << u"日本語/"_s << u"日本語"_s;
    // A folder not there yet opens at its nearest folder that is.
    QTest::newRow("a folder not yet made") << u"sub/later/"_s << u"sub"_s;
    QTest::newRow("two folders not yet made") << u"sub/deeper/later/still"_s << u"sub/deeper"_s;
    QTest::newRow("a file") << u"file.txt"_s << u"."_s;
    QTest::newRow("empty") << u"<empty>"_s << u"."_s;
    // A relative name is no place the user could see the chooser start at.
    QTest::newRow("relative") << u"<relative>sub"_s << u"."_s;
}

void TestForm2::shouldOpenAtAnExistingHozonsaki()
{
    QFETCH(QString, typed);
    QFETCH(QString, opens);
    if (typed == u"<empty>"_s)
        hozonsaki_->clear();
    else if (typed.startsWith(u"<relative>"_s))
        hozonsaki_->setText(native(typed.mid(10)));
    else
        hozonsaki_->setText(native(start_ + u'/' + typed));
    const QString before = hozonsaki_->text();
    const QString expected = native(QDir::cleanPath(start_ + u'/' + opens));

    Form2 *form = open();
    QVERIFY(form);
    QCOMPARE(form->path(), expected);
    QCOMPARE(dir1()->currentItem()->text(0),
             QFileInfo(QDir::cleanPath(start_ + u'/' + opens)).fileName());
    // Its drive is the one shown.
    auto *drive1 = form->findChild<QComboBox *>(u"Drive1"_s);
    QVERIFY(drive1->currentIndex() >= 0);
    QVERIFY(start_.startsWith(drive1->currentData().toString(), Qt::CaseInsensitive));
    QCOMPARE(hozonsaki_->text(), before); // opening writes nothing

    // OK untouched writes the folder it opened at.
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), expected);
    QTRY_VERIFY(!form2_);
}

void TestForm2::shouldWriteTheHighlightedFolderOnOk_data()
{
    // The entry clicked once: a subfolder, a parent of the open folder,
    // the root; or a key that moves the highlight.
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("written"); // relative to the test's folder
    QTest::newRow("a subfolder") << u"日本語"_s << u"日本語"_s;
    QTest::newRow("the parent") << u"<parent>"_s << u".."_s;
    QTest::newRow("the root") << u"<root>"_s << u"<root>"_s;
    QTest::newRow("the open folder again") << u"<open>"_s << u"."_s;
    QTest::newRow("Down from the open folder") << u"<Down>"_s << u"A"_s;
}

void TestForm2::shouldWriteTheHighlightedFolderOnOk()
{
    QFETCH(QString, clicked);
    QFETCH(QString, written);
    Form2 *form = open();
    QVERIFY(form);
    QTreeWidgetItem *open = dir1()->currentItem();
    QTreeWidgetItem *item = nullptr;
    if (clicked == u"<parent>"_s)
        item = open->parent();
    else if (clicked == u"<root>"_s)
        item = dir1()->topLevelItem(0);
    else if (clicked == u"<open>"_s)
        item = open;
    else if (clicked != u"<Down>"_s)
        item = entry(dir1(), clicked);
    if (clicked == u"<Down>"_s) {
        dir1()->setFocus();
        QTest::keyClick(dir1(), Qt::Key_Down);
    } else {
        QVERIFY(item);
        clickEntry(dir1(), item);
        QVERIFY(item->isSelected());
    }
    // A single click opens nothing.
    QCOMPARE(form->path(), native(start_));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    const QString expected =
        written == u"<root>"_s ? QDir::rootPath() : QDir::cleanPath(start_ + u'/' + written);
#ifdef Q_OS_WIN
    if (written == u"<root>"_s)
        QCOMPARE(hozonsaki_->text(), native(start_.left(3)));
    else
#endif
        QCOMPARE(hozonsaki_->text(), native(expected));
    QTRY_VERIFY(!form2_);
}

void TestForm2::shouldEndWithTheSeparatorOnlyAtARoot()
{
    Form2 *form = open();
    QVERIFY(form);
    // Up to the parent through the chain, then to the root.
    const QString parent = QFileInfo(start_).path();
    doubleClickEntry(dir1(), entry(dir1(), QFileInfo(parent).fileName()));
    QCOMPARE(form->path(), native(parent));
    QVERIFY(!form->path().endsWith(QDir::separator()));
    doubleClickEntry(dir1(), dir1()->topLevelItem(0));
    QCOMPARE(form->path(), native(QDir::rootPath()));
    QVERIFY(form->path().endsWith(QDir::separator()));
    QCOMPARE(dir1()->topLevelItemCount(), 1);
    QCOMPARE(dir1()->topLevelItem(0)->text(0), native(QDir::rootPath()));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), native(QDir::rootPath()));
}

void TestForm2::shouldOpenTheRootOfAChosenDrive()
{
    Form2 *form = open();
    QVERIFY(form);
    auto *drive1 = form->findChild<QComboBox *>(u"Drive1"_s);
    QVERIFY(drive1->count() >= 1);
    // The drive that holds the current folder is the one shown.
    QVERIFY(start_.startsWith(drive1->currentData().toString()));
    // Choose the root drive: first take the list off it without telling
    // anyone, so that choosing it is a change (the other volumes of the
    // machine running the test are nothing to walk into).
    {
        const QSignalBlocker quiet(drive1);
        drive1->setCurrentIndex(-1);
    }
    drive1->setCurrentIndex(0);
    const QString root = drive1->currentData().toString();
#ifndef Q_OS_WIN
    QCOMPARE(root, QDir::rootPath());
#endif
    QCOMPARE(form->path(), native(root));
    QCOMPARE(drive1->currentText(), native(root));
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), native(root));
}

void TestForm2::shouldOfferTheRootAndTheMountedVolumesOnce()
{
    const QStringList roots = DirList::driveRoots();
    QVERIFY(!roots.isEmpty());
#ifdef Q_OS_WIN
    // Drive letters, with the system drive among them, and each shown in
    // the drive list as Windows writes it.
    static const QRegularExpression driveRoot(u"^[A-Z]:/$"_s);
    for (const QString &root : roots)
        QVERIFY2(driveRoot.match(root).hasMatch(), qPrintable(root));
    QVERIFY(roots.contains(u"C:/"_s));
    Form2 *form = open();
    QVERIFY(form);
    auto *drive1 = form->findChild<QComboBox *>(u"Drive1"_s);
    QCOMPARE(drive1->count(), roots.size());
    QVERIFY(drive1->findText(u"C:\\"_s) >= 0);
#else
    QCOMPARE(roots.first(), u"/"_s);
#endif
    QCOMPARE(QSet<QString>(roots.begin(), roots.end()).size(), roots.size());
    for (const QString &root : roots)
        QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
    // The drive list's drop-down shows the longest of them whole.
    Form2 *shown = form2_ ? form2_.data() : open();
    QVERIFY(shown);
    auto *drives = shown->findChild<QComboBox *>(u"Drive1"_s);
    QCOMPARE(drives->view()->minimumWidth(), popupWidthForEntries(drives));
}

void TestForm2::shouldShowAFolderThatCannotBeReadWithoutSubfolders()
{
    Form2 *form = open();
    QVERIFY(form);
    // A folder that went away after it was listed.
    QTreeWidgetItem *c = entry(dir1(), u"c"_s);
    QVERIFY(c);
    QVERIFY(QDir(start_).rmdir(u"c"_s));
    doubleClickEntry(dir1(), c);
    QCOMPARE(form->path(), native(start_ + u"/c"_s));
    QCOMPARE(dir1()->currentItem()->text(0), u"c"_s);
    QCOMPARE(dir1()->currentItem()->childCount(), 0);

    // A drive whose root cannot be listed shows the root alone.
    const QString missing = QDir::rootPath() + u"nonexistent-volume-of-tsuzuri"_s;
    dir1()->setPath(missing);
    QCOMPARE(form->path(), native(missing));
    QCOMPARE(dir1()->currentItem()->childCount(), 0);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(hozonsaki_->text(), native(missing));
}

void TestForm2::shouldCloseWithoutWriting_data()
{
    // How: a click on キャンセル, the close box, or Escape in the control
    // that has the focus.
    QTest::addColumn<QString>("how");
    QTest::newRow("キャンセル") << u"Command2"_s;
    QTest::newRow("close box") << u"close box"_s;
    QTest::newRow("Escape in Dir1") << u"Escape Dir1"_s;
    QTest::newRow("Escape in Drive1") << u"Escape Drive1"_s;
    QTest::newRow("Escape on OK") << u"Escape Command1"_s;
}

void TestForm2::shouldCloseWithoutWriting()
{
    QFETCH(QString, how);
    Form2 *form = open();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    doubleClickEntry(dir1(), entry(dir1(), u"sub"_s));
    clickEntry(dir1(), entry(dir1(), u"deeper"_s));
    if (how == u"close box"_s) {
        form->close();
    } else if (how.startsWith(u"Escape "_s)) {
        QWidget *control = form->findChild<QWidget *>(how.mid(7));
        QVERIFY(control);
        control->setFocus();
        QVERIFY(control->hasFocus());
        QTest::keyClick(control, Qt::Key_Escape);
    } else {
        QTest::mouseClick(form->findChild<QPushButton *>(how), Qt::LeftButton);
    }
    QTRY_VERIFY(!form2_);
    QCOMPARE(hozonsaki_->text(), untouched_);
}

void TestForm2::shouldOnlyCloseWhenTheFieldIsGone()
{
    Form2 *form = open();
    QVERIFY(form);
    main_.reset();
    QVERIFY(!hozonsaki_);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!form2_);
}

// Through the main window: page 4's "..." label opens the chooser.

namespace {

// With @p destination in hozonsaki, unless it is empty.
Form2 *openFromTheDots(Wizard &wizard, const QString &destination)
{
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(wizard.child(u"Command1"_s), Qt::LeftButton);
    if (wizard.form1->page() != 4)
        return nullptr;
    if (!destination.isEmpty())
        wizard.child<QLineEdit>(u"hozonsaki"_s)->setText(destination);
    QTest::mouseClick(wizard.child(u"Label30"_s), Qt::LeftButton);
    Form2 *form = wizard.form1->form2();
    if (!form || !QTest::qWaitForWindowExposed(form))
        return nullptr;
    return form;
}

} // namespace

void TestForm2::shouldWriteIntoTheMainWindowsHozonsaki()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    Form2 *form = openFromTheDots(wizard, native(start_));
    QVERIFY(form);
    auto *dir = form->findChild<DirList *>(u"Dir1"_s);
    doubleClickEntry(dir, entry(dir, u"日本語"_s));
    // Typed by hand meanwhile: OK overwrites it.
    wizard.child<QLineEdit>(u"hozonsaki"_s)->setText(u"手で入力"_s);
    QPointer<Form2> guard(form);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(wizard.form1->gather().hozonsaki, native(start_ + u"/日本語"_s));
    wizard.close();
}

void TestForm2::shouldOpenAtTheMainWindowsDestination()
{
    // The main window starts with its default destination, a folder that
    // exists: the chooser opens there, and OK untouched keeps it.
    Wizard wizard;
    QVERIFY(wizard.show());
    Form2 *form = openFromTheDots(wizard, QString());
    QVERIFY(form);
    const QString home = QDir::cleanPath(wizard.homeDir.path());
    QCOMPARE(form->path(), native(home));
    QPointer<Form2> guard(form);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(wizard.form1->gather().hozonsaki, native(home));
    wizard.close();
}

void TestForm2::shouldRaiseTheSameChooserFromTheDots()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    Form2 *form = openFromTheDots(wizard, native(start_));
    QVERIFY(form);
    auto *dir = form->findChild<DirList *>(u"Dir1"_s);
    doubleClickEntry(dir, entry(dir, u"sub"_s));
    clickEntry(dir, entry(dir, u"deeper"_s));

    QTest::mouseClick(wizard.child(u"Label30"_s), Qt::LeftButton);
    QCOMPARE(wizard.form1->form2(), form);
    QCOMPARE(form->path(), native(start_ + u"/sub"_s));
    QCOMPARE(dir->currentItem()->text(0), u"deeper"_s);
    int choosers = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        choosers += qobject_cast<Form2 *>(w) ? 1 : 0;
    QCOMPARE(choosers, 1);

    // Closed by its close box, the field keeps what it had.
    const QString before = wizard.form1->gather().hozonsaki;
    QPointer<Form2> guard(form);
    form->close();
    QTRY_VERIFY(!guard);
    QCOMPARE(wizard.form1->gather().hozonsaki, before);
    wizard.close();
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
