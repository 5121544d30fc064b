// Templates kept in the user's data folder, as an installed copy keeps them:
// Finish with the box ticked creates the folder and saves there, not beside
// the program, and a later run's template dialog lists and loads from there.
// The user's data folder is a temporary one (XDG_DATA_HOME).

#include "tst_form1_support.h"

#include "platform/programfolder.h"
#include "template/templatefile.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so callers cannot tell
// the two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// The tests share one data folder and run in the order declared, which matters: the saving test
// needs the TSUZURI folder not to exist yet and then expects exactly one listed template, while
// the last test creates that folder and adds a file to it.
class TestUserFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void shouldKeepTemplatesInTheUserDataFolder();
    void shouldSaveATickedTemplateThereAndLoadItInALaterRun();
    void shouldNotListTemplatesBesideTheProgram();

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    QTemporaryDir dataHome_;
    QString expectedFolder_;
};

void TestUserFolder::initTestCase()
{
    QVERIFY(dataHome_.isValid());
    // The name the program runs under, which names its data folder.
    QCoreApplication::setApplicationName(u"TSUZURI"_s);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
    platform::setTemplateLocation(platform::TemplateLocation::UserData);
    // Spelled out by hand instead of asked from templateFolder(), so that the tests do not compare
    // that function with itself.
    expectedFolder_ = dataHome_.path() + u"/TSUZURI/tmp"_s;
}

void TestUserFolder::cleanupTestCase()
{
    platform::setTemplateLocation(platform::TemplateLocation::BesideProgram);
}

void TestUserFolder::cleanup()
{
    // Runs after each test, also a failed one, so a leftover window is reported against the test
    // that left it.
    QVERIFY(noWindowLeft());
}

void TestUserFolder::shouldKeepTemplatesInTheUserDataFolder()
{
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
             dataHome_.path() + u"/TSUZURI"_s);
    // The program folder passed in must have no influence here: /usr/bin goes in, a path under the
    // data folder comes out.
    QCOMPARE(platform::templateFolder(u"/usr/bin"_s), expectedFolder_);
    QCOMPARE(templatePath(u"/usr/bin"_s, u"テスト"_s), expectedFolder_ + u"/テスト.tmp"_s);
}

void TestUserFolder::shouldSaveATickedTemplateThereAndLoadItInALaterRun()
{
    // A new user: not even the program's own data folder exists yet.
    QVERIFY(!QFileInfo::exists(dataHome_.path() + u"/TSUZURI"_s));

    // Declared outside the block because the second run is compared with it after the first wizard
    // is gone.
    settei saved;
    {
        EndCounter ends;
        Wizard wizard;
        QVERIFY(wizard.show());
        wizard.click(u"Command1"_s);
        // Sent as one key event carrying the text, since keyClicks() derives a key from each
        // character's Latin-1 value, which Japanese characters lack.
        QTest::sendKeyEvent(QTest::Click, wizard.child(u"title"_s), Qt::Key_unknown,
                            u"ユーザーの設定"_s, {});
        QTest::keyClicks(wizard.child(u"sakusya"_s), u"someone"_s);
        while (wizard.form1->page() < 4)
            wizard.click(u"Command1"_s);
        QTemporaryDir out;
        auto *hozonsaki = wizard.child<QLineEdit>(u"hozonsaki"_s);
        hozonsaki->selectAll();
        hozonsaki->del();
        QTest::keyClicks(hozonsaki, out.path() + u'/');
        QTest::mouseClick(wizard.child(u"Check1"_s), Qt::LeftButton);
        // Taken before the last click, so that the file can be compared with the settings as they
        // stood when Finish was pressed.
        saved = wizard.form1->gather();
        QVERIFY(saved.Check1);
        wizard.click(u"Command1"_s);

        QCOMPARE(ends.count(), 1);
        QVERIFY(QFile::exists(out.path() + u"/Read Me.txt"_s));
        QCOMPARE(readFile(expectedFolder_ + u"/ユーザーの設定.tmp"_s), templateBytes(saved));
        // Nothing beside the program.
        QVERIFY(!QFileInfo::exists(wizard.programDir.path() + u"/tmp"_s));
        wizard.close();
    }

    EndCounter ends;
    Wizard later;
    QVERIFY(later.show());
    QTest::mouseClick(later.child(u"Label24"_s), Qt::LeftButton);
    // The QPointer turns null once the dialog is deleted, which is what the wait after the click
    // looks for.
    QPointer<Form4> form = later.form1->form4();
    QVERIFY(form);
    auto *list = form->findChild<QListWidget *>(u"List1"_s);
    QCOMPARE(entries(list), QStringList{u"ユーザーの設定"_s});
    list->setCurrentRow(0);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!form);
    QCOMPARE(later.child<QLineEdit>(u"title"_s)->text(), u"ユーザーの設定"_s);
    QCOMPARE(later.child<QLineEdit>(u"sakusya"_s)->text(), u"someone"_s);
    // Compares the path only; the folder itself was removed with the first run's block.
    QCOMPARE(later.form1->gather().hozonsaki, saved.hozonsaki);
    QCOMPARE(ends.count(), 0);
    later.close();
}

void TestUserFolder::shouldNotListTemplatesBesideTheProgram()
{
    Wizard wizard;
    QVERIFY(wizard.show());
    QVERIFY(QDir(wizard.programDir.path()).mkpath(u"tmp"_s));
    QFile beside(wizard.programDir.path() + u"/tmp/beside.tmp"_s);
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.close();
    // mkpath() also succeeds when the folder exists, so this test works alone or after the saving
    // test.
    QVERIFY(QDir().mkpath(expectedFolder_));
    QFile mine(expectedFolder_ + u"/mine.tmp"_s);
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.close();

    QTest::mouseClick(wizard.child(u"Label24"_s), Qt::LeftButton);
    Form4 *form = wizard.form1->form4();
    QVERIFY(form);
    // Checked with contains(), not as a whole list: in a full run the template saved by the
    // previous test is listed as well.
    const QStringList listed = entries(form->findChild<QListWidget *>(u"List1"_s));
    QVERIFY2(listed.contains(u"mine"_s), qPrintable(listed.join(u", ")));
    QVERIFY2(!listed.contains(u"beside"_s), qPrintable(listed.join(u", ")));
    wizard.close();
}

QTEST_MAIN(TestUserFolder)
#include "tst_userfolder.moc"
