// Opening a read-me into the main window: through "Read Meを読み込む" and its
// file dialog, by dropping the file on the window, and from the command
// line. A file of another layout changes nothing and says where it stops.

#include "tst_form1_support.h"

#include "app/commandline.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "template/templatefile.h"
#include "ui/form3.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// A read-me of settings unlike the start-up ones in every field it carries.
settei written()
{
    settei s = examples::readme();
    s.title = u"ツヅリ【改】"_s;
    s.ver = u"2.10"_s;
    s.Combo1 = u"Debian 12"_s;
    s.Combo3 = u"シェアウェア"_s;
    s.hp = u"https://example.org/"_s;
    s.mail = u"me@example.org"_s;
    s.Combo5 = u"☆ ☆"_s;
    s.Combo6 = u"=+"_s;
    s.List2 = {u"注意事項"_s, u"自作の見出し"_s, u"はじめに"_s};
    return s;
}

QStringList entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

enum class Way { Button, Drop, Argument, Template };

} // namespace

Q_DECLARE_METATYPE(Way)

class TestOpenReadme : public WizardTestCase
{
    Q_OBJECT

public:
    TestOpenReadme() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void shouldOpenAReadmeIntoTheWindow_data();
    void shouldOpenAReadmeIntoTheWindow();
    void shouldUpdateAFilledReadmeForANewVersionAndAgainWithoutGrowth();
    void shouldWriteBackToTheFileOpenedWithItsOwnNameAndRuling();
    void shouldRefuseAForeignFileAndChangeNothing_data();
    void shouldRefuseAForeignFileAndChangeNothing();
    void shouldChangeNothingWhenTheFileDialogIsCancelled();
    void shouldAskBeforeLoadingOverWhatWasTyped_data();
    void shouldAskBeforeLoadingOverWhatWasTyped();
    void shouldTakeOnlyOneLocalTextFileFromADrag_data();
    void shouldTakeOnlyOneLocalTextFileFromADrag();
    void shouldOpenAReadmeDroppedOnAnyTextBox_data();
    void shouldOpenAReadmeDroppedOnAnyTextBox();
    void shouldTakeOneFileFromTheCommandLine();
    void shouldAnswerHelpAndVersion();
    void shouldTakeQtsOwnOptions_data();
    void shouldTakeQtsOwnOptions();

private:
    void prepare() override;
    void tidy() override;
    QString writeFile(const QString &name, const QByteArray &bytes);
    void open(Way way, const QString &path, QString *warning = nullptr,
              const QString &answer = u"load"_s);
    void drag(const QList<QUrl> &urls, bool *entered, bool drop);

    std::unique_ptr<QTemporaryDir> files_;
};

void TestOpenReadme::prepare()
{
    files_ = std::make_unique<QTemporaryDir>();
}

void TestOpenReadme::tidy()
{
    files_.reset();
}

QString TestOpenReadme::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = files_->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Sends a drag over the welcome page's first label (which takes no drops
// itself, so the window gets it) and, when @p drop, lets go of it there.
void TestOpenReadme::drag(const QList<QUrl> &urls, bool *entered, bool drop)
{
    QWidget *target = wizard_->child(u"Label1"_s);
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    *entered = enter.isAccepted();
    if (!drop)
        return;
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(wizard_->form1.get(), &dropped);
}

// Opens @p path the way given. With @p warning, the warning that follows is
// answered and its text kept there.
// Opens @p path (Way::Template: loads the template of that name through the
// template dialog). The question that opening over changed settings asks is
// answered with the button @p answer, or with "Escape".
void TestOpenReadme::open(Way way, const QString &path, QString *warning, const QString &answer)
{
    // Over settings of the user's own the button and a drop ask first; the
    // question is answered by 読み込む, and any warning comes after it.
    const bool asks = way != Way::Argument && wizard_->form1->changed();
    if (asks) {
        answerMessageBox(
            [warning, answer](QMessageBox *box) -> QAbstractButton * {
                // As the discard question: 戻る the default and Escape.
                auto *back = box->findChild<QPushButton *>(u"back"_s);
                const bool asked =
                    shownText(box) == replaceInputText() && box->defaultButton() == back &&
                    box->escapeButton() == back &&
                    box->findChild<QPushButton *>(u"load"_s)->text() == u"読み込む"_s;
                if (!asked)
                    QTest::qFail("not the question of loading over the settings", __FILE__,
                                 __LINE__);
                if (warning)
                    answerMessageBox(pressDefault(), warning);
                if (answer == u"Escape"_s) {
                    QTest::keyClick(box, Qt::Key_Escape);
                    return nullptr;
                }
                return box->findChild<QPushButton *>(answer);
            },
            nullptr, u"replaceInputQuestion"_s);
    }
    // The file dialog may take its time to come up; the warning is waited
    // for only from when it can open.
    if (warning && way != Way::Button && !asks)
        answerMessageBox(pressDefault(), warning);
    switch (way) {
    case Way::Button: {
        bool answered = false;
        answerModal<QFileDialog>([&](QFileDialog *dialog) {
            answered = true;
            // A failed check below must not leave the dialog waiting.
            const auto closeAnyway = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            // Qt's own dialog, in Japanese, for text files.
            QCOMPARE(dialog->objectName(), u"readmeDialog"_s);
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            QCOMPARE(dialog->windowTitle(), u"Read Meを読み込む"_s);
            QCOMPARE(dialog->nameFilters(), QStringList{u"Read Me (*.txt *.md)"_s});
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->labelText(QFileDialog::Accept), u"開く"_s);
            QCOMPARE(dialog->labelText(QFileDialog::Reject), u"キャンセル"_s);
            // Typed into its file name box, as selectFile() leaves a box that
            // has the focus alone.
            auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
            QVERIFY(name);
            name->setText(path);
            QCOMPARE(dialog->selectedFiles(), QStringList{path});
            if (warning && !asks)
                answerMessageBox(pressDefault(), warning);
            static_cast<QDialog *>(dialog)->accept(); // as its 開く does
        });
        wizard_->click(u"Label33"_s);
        QVERIFY(answered);
        break;
    }
    case Way::Drop: {
        bool entered = false;
        drag({QUrl::fromLocalFile(path)}, &entered, true);
        QVERIFY(entered);
        // The file opens once the drop has returned.
        QTest::qWait(20);
        break;
    }
    case Way::Template: {
        wizard_->click(u"Label24"_s);
        Form4 *form4 = wizard_->form1->form4();
        QVERIFY(form4);
        auto *list = form4->findChild<QListWidget *>(u"List1"_s);
        const QList<QListWidgetItem *> found = list->findItems(path, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        QTest::mouseClick(form4->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        break;
    }
    case Way::Argument: {
        QCommandLineParser parser;
        describeCommandLine(parser);
        QVERIFY(parser.parse({u"tsuzuri"_s, path}));
        const CommandLine line = readCommandLine(parser);
        QCOMPARE(line.tooManyReadmes, 0);
        QCOMPARE(line.readme, path);
        wizard_->form1->loadReadmeOrWarn(line.readme);
        break;
    }
    }
}

void TestOpenReadme::shouldOpenAReadmeIntoTheWindow_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("button") << Way::Button;
    QTest::newRow("drop") << Way::Drop;
    QTest::newRow("argument") << Way::Argument;
}

void TestOpenReadme::shouldOpenAReadmeIntoTheWindow()
{
    QFETCH(Way, way);
    const settei r = written();
    const QByteArray bytes = platform::encodeCp932(composeReadme(r)) + "\r\n";
    const QString path = writeFile(u"リードミー.txt"_s, bytes);
    QVERIFY(!path.isEmpty());
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    settei expected = wizard_->form1->gather();

    open(way, path);
    QVERIFY(!QApplication::activeModalWidget());

    for (QString settei::*field :
         {&settei::title, &settei::sakusya, &settei::ver, &settei::nitiji, &settei::Combo1,
          &settei::Combo2, &settei::Combo3, &settei::Combo4, &settei::hp, &settei::mail,
          &settei::Combo5, &settei::Combo6})
        expected.*field = r.*field;
    expected.List2 = r.List2;
    expected.List1 = {u"フォルダの中身"_s,     u"ソフト紹介"_s, u"ソフトの説明"_s,
                      defaultHeadings().at(4), u"謝辞"_s,       u"VerUp履歴"_s};
    expected.hozonsaki = files_->path() + u'/';
    expected.Combo7 = u"リードミー"_s;
    // The window carries the file it opened, for Finish to write back to.
    expected.opened = {expected.hozonsaki + u"リードミー.txt"_s,
                       u"リードミー.txt"_s,
                       u"リードミー"_s,
                       r.Combo6.repeated(4),
                       r.Combo6,
                       readmeFingerprint(bytes),
                       {}};
    // and the ten values as the file held them, which the record now shows.
    for (const HeaderRow &row : headerRows())
        expected.opened.values.append(expected.*row.field);
    QTRY_COMPARE(wizard_->form1->gather(), expected);
    // The controls themselves show it.
    QCOMPARE(wizard_->child<QLineEdit>(u"title"_s)->text(), u"ツヅリ【改】"_s);
    QCOMPARE(wizard_->child<QLineEdit>(u"ver"_s)->text(), u"2.10"_s);
    QCOMPARE(wizard_->child<QComboBox>(u"Combo5"_s)->currentText(), u"☆ ☆"_s);
    QCOMPARE(wizard_->child<QComboBox>(u"Combo6"_s)->currentText(), u"=+"_s);
    QCOMPARE(wizard_->child<QComboBox>(u"Combo7"_s)->currentText(), u"リードミー"_s);
    QCOMPARE(wizard_->child<QLineEdit>(u"hozonsaki"_s)->text(), files_->path() + u'/');
    QCOMPARE(entries(wizard_->child<QListWidget>(u"List2"_s)), r.List2);
    QVERIFY(wizard_->child<QCheckBox>(u"Check1"_s)->isChecked());
    QCOMPARE(wizard_->form1->page(), qint16(0));

    // Finish now offers to update the file it came from.
    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    QString question;
    answerMessageBox(pressButton(u"更新する"_s), &question);
    wizard_->click(u"Command1"_s);
    QVERIFY2(question.contains(QDir::toNativeSeparators(path)), qPrintable(question));
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(examples::readAll(path), platform::encodeCp932(composeReadme(r)) + "\r\n");
}

void TestOpenReadme::shouldUpdateAFilledReadmeForANewVersionAndAgainWithoutGrowth()
{
    // Last month's read-me, filled in by its author, opened again for 1.01
    // with "VerUp履歴" added.
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    const QString path = writeFile(u"Read Me.txt"_s, filled);
    QVERIFY(!path.isEmpty());
    open(Way::Argument, path);
    wizard_->click(u"Command1"_s);
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    QCOMPARE(ver->text(), u"1.00"_s);
    ver->setText(u"1.01"_s);
    wizard_->click(u"Command1"_s);
    wizard_->click(u"Command1"_s);
    auto *list1 = wizard_->child<QListWidget>(u"List1"_s);
    const QList<QListWidgetItem *> found = list1->findItems(u"VerUp履歴"_s, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list1->setCurrentItem(found.first());
    wizard_->click(u"migi"_s);
    wizard_->click(u"Command1"_s);
    answerMessageBox(pressButton(u"更新する"_s));
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);

    const QByteArray updated = examples::readAll(path);
    QList<QByteArray> lines = updated.split('\n');
    for (QByteArray &line : lines)
        line.chop(1); // the CR
    QVERIFY(lines.contains(platform::encodeCp932(u" 【 バージョン 】 1.01"_s)));
    QVERIFY(lines.contains(platform::encodeCp932(u" 【VerUp履歴】 "_s)));
    for (QByteArray line : filled.split('\n').mid(12)) {
        line.chop(1);
        QVERIFY2(lines.contains(line), qPrintable(platform::decodeCp932(line)));
    }

    // Next time round, with nothing changed, the file stays as it is.
    wizard_->close();
    platform::resetEndRequest(); // a new run of the program
    QVERIFY(wizard_->show());
    open(Way::Argument, path);
    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
    answerMessageBox(pressButton(u"更新する"_s));
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 2);
    QCOMPARE(examples::readAll(path), updated);
}

// README.TXT with a ruling of 70 hyphens: the preview shows that ruling,
// Finish updates that very file unchanged, and when it has gone away asks
// before writing a fresh one.
void TestOpenReadme::shouldWriteBackToTheFileOpenedWithItsOwnNameAndRuling()
{
    const QByteArray bytes = examples::fixture(u"README.TXT"_s);
    const QString path = writeFile(u"README.TXT"_s, bytes);
    QVERIFY(!path.isEmpty());
    open(Way::Argument, path);
    QCOMPARE(wizard_->child<QComboBox>(u"Combo7"_s)->currentText(), u"README"_s);
    wizard_->click(u"Command4"_s);
    QVERIFY(wizard_->form1->form3());
    QVERIFY(wizard_->form1->form3()->text1()->toPlainText().startsWith(QString(70, u'-') + u'\n'));

    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
    QString question;
    answerMessageBox(pressButton(u"更新する"_s), &question);
    wizard_->click(u"Command1"_s);
    QVERIFY2(question.contains(QDir::toNativeSeparators(path)), qPrintable(question));
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(examples::readAll(path), bytes);
    QCOMPARE(examples::entriesUnder(files_->path()), QStringList{u"README.TXT"_s});

    // Opened again and moved away by another program before Finish.
    wizard_->close();
    platform::resetEndRequest();
    QVERIFY(wizard_->show());
    open(Way::Argument, path);
    QVERIFY(QFile::remove(path));
    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
    answerMessageBox(pressButton(u"戻る"_s), &question);
    wizard_->click(u"Command1"_s);
    QVERIFY2(question.contains(u"なくなっています"_s), qPrintable(question));
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(examples::entriesUnder(files_->path()), QStringList());
}

void TestOpenReadme::shouldRefuseAForeignFileAndChangeNothing_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QByteArray cut = examples::fixture(u"readme-example.txt"_s);
    cut.truncate(cut.indexOf("\r\n", cut.indexOf("\r\n") + 2) + 2); // ruling and one row
    // A read-me not in the layout is taken up when it reads as text
    // (tst_adopt); these do not.
    cut += "\x81\r\n";
    for (auto [name, way] : {std::pair{"button", Way::Button}, std::pair{"drop", Way::Drop},
                             std::pair{"argument", Way::Argument}}) {
        QTest::newRow(qPrintable(name + u", plain notes"_s))
            << way << QByteArray("my notes\r\nabout things\x81\r\n") << u"2行目"_s;
        QTest::newRow(qPrintable(name + u", cut short"_s)) << way << cut << u"3行目"_s;
    }
}

void TestOpenReadme::shouldRefuseAForeignFileAndChangeNothing()
{
    QFETCH(Way, way);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    const QString path = writeFile(u"notes.txt"_s, bytes);
    QVERIFY(!path.isEmpty());
    // Something of the user's own in every kind of control.
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"mine"_s);
    wizard_->child<QComboBox>(u"Combo5"_s)->setEditText(u"≪ ≫"_s);
    wizard_->child<QComboBox>(u"Combo7"_s)->setEditText(u"keep"_s);
    wizard_->child<QListWidget>(u"List2"_s)->addItem(u"自作"_s);
    const settei before = wizard_->form1->gather();

    QString warning;
    open(way, path, &warning);
    QTRY_VERIFY(!warning.isEmpty());
    QVERIFY2(warning.contains(QDir::toNativeSeparators(path)), qPrintable(warning));
    QVERIFY2(warning.contains(line), qPrintable(warning));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(wizard_->form1->gather(), before);
    QCOMPARE(examples::readAll(path), bytes);
}

void TestOpenReadme::shouldChangeNothingWhenTheFileDialogIsCancelled()
{
    const QString path =
        writeFile(u"Read Me.txt"_s, examples::fixture(u"readme-example.txt"_s) + "\r\n");
    const settei before = wizard_->form1->gather();
    bool answered = false;
    answerModal<QFileDialog>([&](QFileDialog *dialog) {
        answered = true;
        dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog->reject();
    });
    wizard_->click(u"Label33"_s);
    QVERIFY(answered);
    QTest::qWait(20);
    QCOMPARE(wizard_->form1->gather(), before);
}

void TestOpenReadme::shouldAskBeforeLoadingOverWhatWasTyped_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("answer"); // "-": no question
    QTest::addColumn<bool>("loaded");
    for (auto [name, way] : {std::pair{"button", Way::Button}, std::pair{"drop", Way::Drop},
                             std::pair{"template", Way::Template}}) {
        const auto row = [name = name, way = way](const QString &change, const QString &answer,
                                                  bool loaded) {
            QTest::newRow(qPrintable(name + u", "_s + change + u", "_s + answer))
                << way << change << answer << loaded;
        };
        row(u"nothing changed"_s, u"-"_s, true);
        row(u"loaded before, nothing changed since"_s, u"-"_s, true);
        row(u"typed and undone"_s, u"-"_s, true);
        row(u"version typed"_s, u"load"_s, true);
        row(u"version typed"_s, u"back"_s, false);
        row(u"version typed"_s, u"Escape"_s, false);
        row(u"loaded before, then changed"_s, u"back"_s, false);
    }
}

// A read-me or template loaded over settings of the user's own asks first;
// 戻る (the default) and Escape keep every setting as it was.
void TestOpenReadme::shouldAskBeforeLoadingOverWhatWasTyped()
{
    QFETCH(Way, way);
    QFETCH(QString, change);
    QFETCH(QString, answer);
    QFETCH(bool, loaded);
    settei other = written();
    other.title = u"Loaded"_s;
    const QString readme = writeFile(u"Read Me.txt"_s, platform::encodeCp932(composeReadme(other)));
    QVERIFY(!readme.isEmpty());
    QVERIFY(tmpsaku(other, wizard_->programDir.path()));
    const QString source = way == Way::Template ? u"Loaded"_s : readme;

    Form1 *form1 = wizard_->form1.get();
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    if (change.startsWith(u"loaded before"_s)) {
        QVERIFY(form1->loadReadme(readme));
        QVERIFY(!form1->changed());
    }
    if (change == u"typed and undone"_s) {
        const QString was = ver->text();
        ver->setText(u"x"_s);
        ver->setText(was);
    }
    if (change == u"version typed"_s || change.endsWith(u"then changed"_s))
        ver->setText(u"9.99"_s);
    const bool asks = answer != u"-"_s;
    QCOMPARE(form1->changed(), asks);
    const settei before = form1->gather();

    open(way, source, nullptr, asks ? answer : u"load"_s);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTest::qWait(20);

    const settei after = form1->gather();
    if (loaded) {
        QCOMPARE(after.title, u"Loaded"_s);
        QCOMPARE(after.ver, other.ver);
        QVERIFY(!form1->changed());
    } else {
        QCOMPARE(after, before);
        QVERIFY(form1->changed());
    }
    // The template dialog closes once it has loaded; after 戻る it stays
    // open for another choice.
    if (way == Way::Template) {
        QCOMPARE(bool(form1->form4()), !loaded);
        if (form1->form4())
            form1->form4()->close();
    }
    QCOMPARE(ends_->count(), 0);
}

void TestOpenReadme::shouldTakeOnlyOneLocalTextFileFromADrag_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("taken");
    const QUrl text = QUrl::fromLocalFile(u"/tmp/Read Me.txt"_s);
    QTest::newRow("one .txt") << QList<QUrl>{text} << true;
    QTest::newRow("one .TXT") << QList<QUrl>{QUrl::fromLocalFile(u"/tmp/README.TXT"_s)} << true;
    QTest::newRow("two files") << QList<QUrl>{text, text} << false;
    QTest::newRow("not .txt") << QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a.png"_s)} << false;
    QTest::newRow("not local") << QList<QUrl>{QUrl(u"https://example.org/a.txt"_s)} << false;
    QTest::newRow("nothing") << QList<QUrl>{} << false;
}

void TestOpenReadme::shouldTakeOnlyOneLocalTextFileFromADrag()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, taken);
    bool entered = false;
    drag(urls, &entered, false);
    QCOMPARE(entered, taken);
}

void TestOpenReadme::shouldOpenAReadmeDroppedOnAnyTextBox_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("readme"); // a read-me is dropped, else plain text
    for (const auto &[page, field] : {std::pair{1, "sakusya"},
                                      {1, "title"},
                                      {1, "ver"},
                                      {1, "nitiji"},
                                      {2, "Combo1"},
                                      {2, "Combo2"},
                                      {2, "Combo3"},
                                      {2, "Combo4"},
                                      {2, "hp"},
                                      {2, "mail"},
                                      {4, "Combo5"},
                                      {4, "Combo6"},
                                      {4, "Combo7"},
                                      {4, "hozonsaki"}})
        QTest::newRow(field) << page << QString::fromLatin1(field) << true;
    QTest::newRow("text on title") << 1 << u"title"_s << false;
    QTest::newRow("text on hozonsaki") << 4 << u"hozonsaki"_s << false;
}

// The file opens wherever it lands, also on a text box, which would take
// its URL as text; dropped text still goes into the box.
void TestOpenReadme::shouldOpenAReadmeDroppedOnAnyTextBox()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(bool, readme);
    const QString path = writeFile(u"Read Me.txt"_s, examples::fixture(u"readme-example.txt"_s));
    QVERIFY(!path.isEmpty());
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"Before"_s);
    wizard_->child<QLineEdit>(u"ver"_s)->setText(u"0.1"_s);
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    QWidget *target = wizard_->child(field);
    QVERIFY(target);
    if (auto *combo = qobject_cast<QComboBox *>(target))
        target = combo->lineEdit();
    auto *edit = qobject_cast<QLineEdit *>(target);
    QVERIFY(edit);
    edit->clear();

    QMimeData mime;
    if (readme)
        mime.setUrls({QUrl::fromLocalFile(path)});
    else
        mime.setText(u"dropped text"_s);
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QVERIFY(move.isAccepted());
    // A read-me opened over the typed title asks first.
    if (readme)
        answerMessageBox(pressButton(u"読み込む"_s), nullptr, u"replaceInputQuestion"_s);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &dropped);
    QVERIFY(dropped.isAccepted());
    QTest::qWait(20);

    const settei s = wizard_->form1->gather();
    if (readme) {
        QCOMPARE(s.title, u"SampleApp"_s);
        QCOMPARE(s.ver, u"1.00"_s);
        QCOMPARE(s.opened.path, path);
        QVERIFY(!edit->text().contains(u"file:"_s));
        // The welcome page says which file was opened.
        auto *said = wizard_->child<QLabel>(u"Label35"_s);
        QVERIFY(said && !said->isHidden());
        QVERIFY2(said->text().contains(u"Read Me.txt"_s), qPrintable(said->text()));
        QVERIFY(said->toolTip().contains(QDir::toNativeSeparators(path)));
    } else {
        QCOMPARE(edit->text(), u"dropped text"_s);
        QVERIFY(s.opened.isNull());
        QCOMPARE(s.ver, field == u"ver"_s ? u"dropped text"_s : u"0.1"_s);
    }
}

void TestOpenReadme::shouldTakeOneFileFromTheCommandLine()
{
    const auto read = [](const QStringList &arguments) {
        QCommandLineParser parser;
        describeCommandLine(parser);
        if (!parser.parse(arguments))
            return std::optional<CommandLine>();
        return std::optional<CommandLine>(readCommandLine(parser));
    };
    QCOMPARE(read({u"tsuzuri"_s})->readme, QString());
    QCOMPARE(read({u"tsuzuri"_s})->tooManyReadmes, 0);
    QCOMPARE(read({u"tsuzuri"_s, u"Read Me.txt"_s})->readme, u"Read Me.txt"_s);
    const std::optional<CommandLine> two = read({u"tsuzuri"_s, u"a.txt"_s, u"b.txt"_s});
    QVERIFY(two->readme.isEmpty());
    QCOMPARE(two->tooManyReadmes, 2);
    QVERIFY(!read({u"tsuzuri"_s, u"--no-such-option"_s}));
}

namespace {

struct ProgramRun
{
    int status = -1; ///< the exit code; -1 for a crash or a hang
    QByteArray out;
    QByteArray err;
};

// The program itself with @p arguments and no display of any kind, with the
// offscreen platform named or, unless @p offscreen, no platform at all.
ProgramRun runProgram(const QStringList &arguments, bool offscreen)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    if (offscreen)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"LSAN_OPTIONS"_s, u"suppressions=" TSUZURI_LSAN_SUPPRESSIONS ""_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TSUZURI_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    if (program.exitStatus() == QProcess::NormalExit)
        run.status = program.exitCode();
    return run;
}

} // namespace

void TestOpenReadme::shouldAnswerHelpAndVersion()
{
    // No display and no platform plugin chosen: the answer must come before
    // the program looks for a window system.
    ProgramRun run = runProgram({u"--version"_s}, false);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.trimmed(), QByteArray("TSUZURI " TSUZURI_VERSION));
    run = runProgram({u"--help"_s}, false);
    QCOMPARE(run.status, 0);
    const QString help = QString::fromLocal8Bit(run.out);
    QVERIFY2(help.contains(u"--version"_s), qPrintable(help));
    QVERIFY(help.contains(u"Read Me (.txt, .md)"_s));
    QVERIFY2(help.contains(u"--help"_s) && help.contains(u"[file]"_s), qPrintable(help));
    // --help-all would list Qt's options only with a window system up; the
    // program offers no such option.
    QVERIFY2(!help.contains(u"--help-all"_s), qPrintable(help));
    // Qt's own texts are Japanese where its translation is installed.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ja.qm"_s))
        QVERIFY2(help.contains(u"使い方"_s), qPrintable(help));
}

void TestOpenReadme::shouldTakeQtsOwnOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("offscreen"); // QT_QPA_PLATFORM=offscreen
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed"); // part of what it prints on its output

    const QString version = u"TSUZURI " TSUZURI_VERSION ""_s;
    QTest::newRow("-style Fusion --version")
        << QStringList{u"-style"_s, u"Fusion"_s, u"--version"_s} << true << 0 << version;
    QTest::newRow("-reverse --version")
        << QStringList{u"-reverse"_s, u"--version"_s} << true << 0 << version;
    QTest::newRow("-platform offscreen --help")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--help"_s} << false << 0 << u"[file]"_s;
    // What neither Qt nor the program takes is still refused.
    QTest::newRow("-style Fusion --no-such-option")
        << QStringList{u"-style"_s, u"Fusion"_s, u"--no-such-option"_s} << true << 1 << QString();
    QTest::newRow("--no-such-option, no display")
        << QStringList{u"--no-such-option"_s} << true << 1 << QString();
}

void TestOpenReadme::shouldTakeQtsOwnOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, offscreen);
    QFETCH(int, status);
    QFETCH(QString, printed);
    const ProgramRun run = runProgram(arguments, offscreen);
    QVERIFY2(run.status == status, run.err.constData());
    if (status == 0) {
        QVERIFY2(QString::fromLocal8Bit(run.out).contains(printed), run.out.constData());
    } else {
        QVERIFY2(run.err.contains("no-such-option"), run.err.constData());
    }
}

QTEST_MAIN(TestOpenReadme)
#include "tst_form1_readme.moc"
