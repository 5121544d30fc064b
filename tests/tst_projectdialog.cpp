// プロジェクトから読み込む: the dialog's lines (each fact, its value and
// where it stands) and ticks over a project made here (CMake, package.json
// and git), what OK fills and what キャンセル, Escape and the close box leave,
// the question before filling over typed settings, the keys, and the ways in:
// the welcome page's Label36 with its folder dialog and a folder or a
// program dropped on the window.

#include "fixtures.h"
#include "tst_form1_support.h"

#include "ui/projectdialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using tsuzuri::examples::gitProgram;
using tsuzuri::examples::runGit;
using namespace tsuzuri::testing;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The project: its version in three places that disagree, its author in
// package.json and git, a home page and a mail address in both.
bool makeProject(const QString &folder)
{
    return write(folder + u"/CMakeLists.txt"_s, "cmake_minimum_required(VERSION 3.20)\n\n"
                                                "project(Sample VERSION 1.4.0 LANGUAGES CXX)\n") &&
           write(folder + u"/package.json"_s, "{\n"
                                              "  \"name\": \"sample-app\",\n"
                                              "  \"version\": \"1.3.0\",\n"
                                              "  \"author\": \"Taro Yamada <taro@example.com>\",\n"
                                              "  \"homepage\": \"https://example.com/sample\"\n"
                                              "}\n") &&
           runGit(folder, {u"init"_s, u"-q"_s}) &&
           runGit(folder, {u"config"_s, u"user.name"_s, u"Git Taro"_s}) &&
           runGit(folder, {u"config"_s, u"user.email"_s, u"taro@git.example"_s}) &&
           runGit(folder, {u"config"_s, u"commit.gpgsign"_s, u"false"_s}) &&
           runGit(folder, {u"remote"_s, u"add"_s, u"origin"_s, u"git@github.com:u/r.git"_s}) &&
           runGit(folder, {u"add"_s, u"-A"_s}) &&
           runGit(folder, {u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}) &&
           runGit(folder, {u"tag"_s, u"v1.2.0"_s});
}

// Each line as "text|ticked", "|disabled" added for a tick that cannot be set.
QStringList lines(const Form5 *form)
{
    QStringList out;
    for (const QCheckBox *tick : form->ticks())
        out.append(u"%1|%2%3"_s.arg(tick->text(), tick->isChecked() ? u"1"_s : u"0"_s,
                                    tick->isEnabled() ? QString() : u"|disabled"_s));
    return out;
}

// The lines of the project over a wizard as it starts (every field empty,
// the home page "http://"): each winner ticked, as each field differs.
const QStringList startLines = {
    u"ソフトウェアのタイトル Sample — CMakeLists.txt:3|1"_s,
    u"ソフトウェアのタイトル sample-app — package.json:2|0"_s,
    u"作成者 Taro Yamada — package.json:4|1"_s,
    u"作成者 Git Taro — git の user.name|0"_s,
    u"バージョン 1.4.0 — CMakeLists.txt:3|1"_s,
    u"バージョン 1.3.0 — package.json:3|0"_s,
    u"バージョン 1.2.0 — git のタグ v1.2.0|0"_s,
    u"HOMEPAGHEアドレス https://example.com/sample — package.json:5|1"_s,
    u"HOMEPAGHEアドレス https://github.com/u/r — git の remote.origin.url|0"_s,
    u"Mailアドレス taro@example.com — package.json:4|1"_s,
    u"Mailアドレス taro@git.example — git の user.email|0"_s,
};

QString dataFile(const QString &name)
{
    return QStringLiteral(TSUZURI_TEST_DATA) + u'/' + name;
}

} // namespace

class TestProjectDialog : public WizardTestCase
{
    Q_OBJECT

public:
    TestProjectDialog() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void shouldListEachFactWithItsSourceTickingWhatDiffers();
    void shouldTickOneFactPerField();
    void shouldFillOnlyTheTickedFacts_data();
    void shouldFillOnlyTheTickedFacts();
    void shouldFillNothingWhenClosed_data();
    void shouldFillNothingWhenClosed();
    void shouldAskBeforeFillingOverTypedSettings();
    void shouldReachTheTicksAndOkByKeyboard();
    void shouldOpenOnADroppedFolderOrProgram_data();
    void shouldOpenOnADroppedFolderOrProgram();
    void shouldOpenFromLabel36ThroughAFolderDialog();

private:
    void prepare() override;
    void tidy() override;
    Form5 *openOn(const QString &path);
    static Form5 *form5();
    void setField(const QString &name, const QString &text);

    std::unique_ptr<QTemporaryDir> project_;
};

Form5 *TestProjectDialog::form5()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form5 *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

void TestProjectDialog::prepare()
{
    if (gitProgram().isEmpty())
        QSKIP("no git on the PATH");
    project_ = std::make_unique<QTemporaryDir>();
    QVERIFY(project_->isValid());
    QVERIFY(makeProject(project_->path()));
}

void TestProjectDialog::tidy()
{
    project_.reset();
}

Form5 *TestProjectDialog::openOn(const QString &path)
{
    openProjectFacts(wizard_->form1.get(), path);
    return form5();
}

void TestProjectDialog::setField(const QString &name, const QString &text)
{
    auto *edit = wizard_->child<QLineEdit>(name);
    QVERIFY(edit);
    edit->setText(text);
}

void TestProjectDialog::shouldListEachFactWithItsSourceTickingWhatDiffers()
{
    // Over a fresh wizard every field differs: each winner ticked.
    Form5 *form = openOn(project_->path());
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"プロジェクトから読み込む"_s);
    QVERIFY(form->isVisible());
    QVERIFY(form->isModal());
    QCOMPARE(lines(form), startLines);
    form->close();
    QTRY_VERIFY(!form5());

    // A field that holds the winner's value leaves it unticked; one that
    // holds another value ticks it.
    settei s = wizard_->form1->gather();
    s.title = u"Sample"_s;
    s.sakusya = u"Someone"_s;
    s.mail = u"taro@example.com"_s;
    s.hp = u"https://example.com/sample"_s;
    Form5 direct(readProjectAt(project_->path()), s, {});
    const QStringList shown = lines(&direct);
    QCOMPARE(shown.size(), startLines.size());
    QCOMPARE(shown.at(0), u"ソフトウェアのタイトル Sample — CMakeLists.txt:3|0"_s);
    QCOMPARE(shown.at(2), u"作成者 Taro Yamada — package.json:4|1"_s);
    QCOMPARE(shown.at(4), u"バージョン 1.4.0 — CMakeLists.txt:3|1"_s);
    QCOMPARE(shown.at(7), u"HOMEPAGHEアドレス https://example.com/sample — package.json:5|0"_s);
    QCOMPARE(shown.at(9), u"Mailアドレス taro@example.com — package.json:4|0"_s);
    QCOMPARE(direct.ticks().at(2)->toolTip(), u"今の値: Someone"_s);
    QCOMPARE(direct.ticks().at(4)->toolTip(), u"今は空です"_s);

    // A value that is a variable is shown and cannot be ticked.
    QVERIFY(write(project_->path() + u"/CMakeLists.txt"_s,
                  "project(Sample VERSION ${SAMPLE_VERSION})\n"));
    Form5 variable(readProjectAt(project_->path()), s, {});
    QVERIFY(lines(&variable).contains(
        u"バージョン ${SAMPLE_VERSION} — CMakeLists.txt:1（変数のため読み込めません）|0|disabled"_s));
    // The literal fact that follows it wins.
    QVERIFY(lines(&variable).contains(u"バージョン 1.3.0 — package.json:3|1"_s));

    // What could not be read is said, under the ticks.
    QVERIFY(write(project_->path() + u"/package.json"_s, "{ \"name\": "));
    Form5 broken(readProjectAt(project_->path()), s, {});
    const QList<QLabel *> problems = broken.findChildren<QLabel *>(u"problem"_s);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first()->text().startsWith(u"package.json: "_s),
             qPrintable(problems.first()->text()));
    QVERIFY(!lines(&broken).join(u'\n').contains(u"package.json"_s));
}

void TestProjectDialog::shouldTickOneFactPerField()
{
    Form5 form(readProjectAt(project_->path()), wizard_->form1->gather(), {});
    QCheckBox *cmake = form.ticks().at(4);
    QCheckBox *tag = form.ticks().at(6);
    QVERIFY(cmake->isChecked());
    tag->setChecked(true);
    QVERIFY(!cmake->isChecked());
    QVERIFY(tag->isChecked());
    // Every field may also be left as it is: OK goes grey with no tick.
    for (QCheckBox *tick : form.ticks())
        tick->setChecked(false);
    QVERIFY(!form.findChild<QPushButton *>(u"Command1"_s)->isEnabled());
    QVERIFY(form.chosen().isEmpty());
}

void TestProjectDialog::shouldFillOnlyTheTickedFacts_data()
{
    QTest::addColumn<QList<int>>("toggled"); // the lines clicked before OK
    QTest::addColumn<QStringList>("filled"); // title, sakusya, ver, hp, mail

    QTest::newRow("as ticked") << QList<int>{}
                               << QStringList{u"Sample"_s, u"Taro Yamada"_s, u"1.4.0"_s,
                                              u"https://example.com/sample"_s,
                                              u"taro@example.com"_s};
    QTest::newRow("version and mail left out")
        << QList<int>{4, 9}
        << QStringList{u"Sample"_s, u"Taro Yamada"_s, QString(), u"https://example.com/sample"_s,
                       QString()};
    QTest::newRow("the tag's version and git's author instead")
        << QList<int>{6, 3}
        << QStringList{u"Sample"_s, u"Git Taro"_s, u"1.2.0"_s, u"https://example.com/sample"_s,
                       u"taro@example.com"_s};
}

void TestProjectDialog::shouldFillOnlyTheTickedFacts()
{
    QFETCH(QList<int>, toggled);
    QFETCH(QStringList, filled);

    const settei before = wizard_->form1->gather();
    QVERIFY(!wizard_->form1->changed());
    Form5 *form = openOn(project_->path());
    QVERIFY(form);
    for (int line : toggled)
        QTest::mouseClick(form->ticks().at(line), Qt::LeftButton, {}, QPoint(6, 6));
    // Nothing was changed: no question.
    QString asked;
    answerMessageBox(pressButton(u"戻る"_s), &asked, u"replaceInputQuestion"_s);
    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!form5());
    QVERIFY(asked.isEmpty());

    const settei s = wizard_->form1->gather();
    QCOMPARE((QStringList{s.title, s.sakusya, s.ver, s.hp, s.mail}), filled);
    // The rest is as it was.
    settei rest = s;
    rest.title = before.title;
    rest.sakusya = before.sakusya;
    rest.ver = before.ver;
    rest.hp = before.hp;
    rest.mail = before.mail;
    QVERIFY(rest == before);
    // Filled as typed: leaving now asks first.
    QVERIFY(wizard_->form1->changed());
}

void TestProjectDialog::shouldFillNothingWhenClosed_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("キャンセル") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

void TestProjectDialog::shouldFillNothingWhenClosed()
{
    QFETCH(int, how);
    const settei before = wizard_->form1->gather();
    Form5 *form = openOn(project_->path());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    switch (how) {
    case 0:
        QTest::mouseClick(form->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
        break;
    case 1:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    default:
        form->close();
        break;
    }
    QTRY_VERIFY(!form5());
    QVERIFY(wizard_->form1->gather() == before);
    QVERIFY(!wizard_->form1->changed());
    // The wizard's own Escape did not end anything.
    QCOMPARE(ends_->count(), 0);
}

void TestProjectDialog::shouldAskBeforeFillingOverTypedSettings()
{
    wizard_->form1->ensurePages();
    setField(u"title"_s, u"Mine"_s);
    QVERIFY(wizard_->form1->changed());
    Form5 *form = openOn(project_->path());
    QVERIFY(form);
    auto *ok = form->findChild<QPushButton *>(u"Command1"_s);

    // 戻る keeps the form, and the dialog stays open.
    QString asked;
    answerMessageBox(pressButton(u"戻る"_s), &asked, u"replaceInputQuestion"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(asked, u"入力した内容は、読み込む内容で置き換わります。"_s);
    QVERIFY(form5());
    QCOMPARE(wizard_->form1->gather().title, u"Mine"_s);
    QVERIFY(wizard_->form1->gather().ver.isEmpty());

    // 読み込む fills: the typed title differs, so its tick was set.
    asked.clear();
    answerMessageBox(pressButton(u"読み込む"_s), &asked, u"replaceInputQuestion"_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!asked.isEmpty());
    QTRY_VERIFY(!form5());
    QCOMPARE(wizard_->form1->gather().title, u"Sample"_s);
    QCOMPARE(wizard_->form1->gather().ver, u"1.4.0"_s);
}

void TestProjectDialog::shouldReachTheTicksAndOkByKeyboard()
{
    Form5 *form = openOn(project_->path());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The dialog opens on OK; Tab goes on to キャンセル, then down the ticks
    // and back to OK.
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    QStringList reached;
    for (int i = 0; i < startLines.size() + 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QStringList ring{u"Command2"_s};
    for (int i = 1; i <= startLines.size(); ++i)
        ring.append(u"Check%1"_s.arg(i));
    ring.append(u"Command1"_s);
    QCOMPARE(reached, ring);

    // Space toggles the tick that has the focus: here the version's.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Check5"_s);
    QVERIFY(form->ticks().at(4)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!form->ticks().at(4)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(form->ticks().at(4)->isChecked());
    // Back on OK, Space fills.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(!form5());
    QCOMPARE(wizard_->form1->gather().ver, u"1.4.0"_s);
}

void TestProjectDialog::shouldOpenOnADroppedFolderOrProgram_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("expected"); // lines the dialog must show, in order

    QTest::newRow("project folder") << u"folder"_s << startLines;
    QTest::newRow("program alone")
        << u"program"_s
        << QStringList{u"ソフトウェアのタイトル つづり見本 — peversion-sample.exe|1"_s,
                       u"作成者 綴り工房 — peversion-sample.exe|1"_s,
                       u"バージョン 1.4.0 — peversion-sample.exe|1"_s};
    // In the project's folder the build file comes first, the program
    // before git; the folder's sources are read too.
    QTest::newRow("program in the project")
        << u"program in project"_s
        << QStringList{u"ソフトウェアのタイトル Sample — CMakeLists.txt:3|1"_s,
                       u"ソフトウェアのタイトル sample-app — package.json:2|0"_s,
                       u"ソフトウェアのタイトル つづり見本 — peversion-sample.exe|0"_s,
                       u"作成者 Taro Yamada — package.json:4|1"_s,
                       u"作成者 綴り工房 — peversion-sample.exe|0"_s,
                       u"作成者 Git Taro — git の user.name|0"_s,
                       u"バージョン 1.4.0 — CMakeLists.txt:3|1"_s,
                       u"バージョン 1.3.0 — package.json:3|0"_s,
                       u"バージョン 1.4.0 — peversion-sample.exe|0"_s,
                       u"バージョン 1.2.0 — git のタグ v1.2.0|0"_s,
                       startLines.at(7),
                       startLines.at(8),
                       startLines.at(9),
                       startLines.at(10)};
}

void TestProjectDialog::shouldOpenOnADroppedFolderOrProgram()
{
    QFETCH(QString, what);
    QFETCH(QStringList, expected);

    QTemporaryDir alone;
    QString path = project_->path();
    if (what != u"folder"_s) {
        const QString folder = what == u"program"_s ? alone.path() : project_->path();
        path = folder + u"/peversion-sample.exe"_s;
        QVERIFY(QFile::copy(dataFile(u"peversion-sample.exe"_s), path));
    }

    // Dragged over the page's first label, which leaves it to the window.
    QWidget *target = wizard_->child(u"Label1"_s);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wizard_->form1.get(), &dropped);
    QVERIFY(dropped.isAccepted());
    // It opens once the drop has returned.
    QVERIFY(!form5());
    QTRY_VERIFY(form5());
    QCOMPARE(lines(form5()), expected);
    QTest::mouseClick(form5()->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(!form5());
    if (what == u"program"_s) {
        const settei s = wizard_->form1->gather();
        QCOMPARE(s.title, u"つづり見本"_s);
        QCOMPARE(s.sakusya, u"綴り工房"_s);
        QCOMPARE(s.ver, u"1.4.0"_s);
    }

    // Another file is no project: the drag is refused.
    const QString other = alone.filePath(u"notes.png"_s);
    QVERIFY(write(other, "x"));
    QMimeData otherMime;
    otherMime.setUrls({QUrl::fromLocalFile(other)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &otherMime, Qt::LeftButton,
                            Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(target, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestProjectDialog::shouldOpenFromLabel36ThroughAFolderDialog()
{
    const QString folder = project_->path();
    answerModal<QFileDialog>(
        [folder](QFileDialog *dialog) {
            dialog->setDirectory(QFileInfo(folder).absolutePath());
            dialog->selectFile(QFileInfo(folder).fileName());
            QMetaObject::invokeMethod(dialog, "accept");
        },
        u"projectFolderDialog"_s);
    wizard_->click(u"Label36"_s);
    QTRY_VERIFY(form5());
    QCOMPARE(lines(form5()), startLines);
    form5()->close();
    QTRY_VERIFY(!form5());

    // Its own キャンセル opens nothing.
    answerModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); },
                             u"projectFolderDialog"_s);
    wizard_->click(u"Label36"_s);
    QVERIFY(!form5());
}

QTEST_MAIN(TestProjectDialog)
#include "tst_projectdialog.moc"
