// Renders the wizard's five pages, the preview window (of the text read-me
// and of a Markdown one, and the page view of a README.md its author has
// filled in), the dialog of プロジェクトから読み込む and the question
// Finish asks before replacing a read-me from the real windows into PNG
// files: screenshots OUTPUT-FOLDER. Runs on Qt's offscreen platform;
// scripts/screenshots builds and runs it for docs/.

#include "document/finishplan.h"
#include "document/markdownreadme.h"
#include "document/settei.h"
#include "document/textlayout.h"
#include "platform/cp932.h"
#include "platform/programend.h"
#include "ui/form1.h"
#include "ui/form3.h"
#include "ui/projectdialog.h"

#include <QTextBrowser>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"TSUZURI"_s);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: screenshots OUTPUT-FOLDER\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.mkpath(u"."_s)) {
        QTextStream(stderr) << "screenshots: cannot make " << args.at(1) << "\n";
        return 1;
    }

    // The settings of the read-me's worked example, a template folder of
    // nobody's, and a neutral home folder as the destination.
    QTemporaryDir programFolder;
    Form1 form1({programFolder.path(), platform::PathRules::posix(u"/home/you"_s), {}});
    settei s = form1.gather();
    s.title = u"SampleApp"_s;
    s.sakusya = u"sample"_s;
    s.ver = u"1.00"_s;
    s.nitiji = u"2000/04/01"_s;
    s.List1.removeAll(u"はじめに"_s);
    s.List1.removeAll(u"注意事項"_s);
    s.List2 = {u"はじめに"_s, u"注意事項"_s};
    form1.apply(s);
    form1.show();

    auto *next = form1.findChild<QPushButton *>(u"Command1"_s);
    auto *preview = form1.findChild<QPushButton *>(u"Command4"_s);
    bool ok = true;
    for (int page = 0; page < 5; ++page) {
        if (page > 0)
            next->click();
        QApplication::processEvents();
        const QString file = out.filePath(u"form1-page%1.png"_s.arg(page));
        ok = form1.grab().save(file) && ok;
        QTextStream(stdout) << file << "\n";
    }

    // プロジェクトから読み込む over the example, on a project of its own in
    // a fixed folder (the dialog shows its path): the title and author as
    // the wizard has them, a newer version, a home page and a mail address.
    {
        QDir project(QDir::tempPath() + u"/tsuzuri-screenshots/SampleApp-src"_s);
        project.removeRecursively();
        ok = project.mkpath(u"."_s) && ok;
        const auto removeProject = qScopeGuard([&project] { project.removeRecursively(); });
        const auto put = [&project](const QString &name, const QByteArray &bytes) {
            QFile f(project.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        ok = put(u"CMakeLists.txt"_s, "cmake_minimum_required(VERSION 3.20)\n\n"
                                      "project(SampleApp VERSION 1.1.0 LANGUAGES CXX)\n") &&
             put(u"package.json"_s, "{\n  \"name\": \"sampleapp\",\n  \"version\": \"1.1.0\",\n"
                                    "  \"author\": \"sample <sample@example.com>\",\n"
                                    "  \"homepage\": \"https://example.com/sampleapp\"\n}\n") &&
             ok;
        Form5 form5(readProjectAt(project.path()), form1.gather(), {});
        form5.show();
        QApplication::processEvents();
        const QString file = out.filePath(u"form5.png"_s);
        ok = form5.ticks().size() == 7 && form5.grab().save(file) && ok;
        QTextStream(stdout) << file << "\n";
    }

    // The preview of the text read-me, then of the same settings in Markdown.
    auto *combo8 = form1.findChild<QComboBox *>(u"Combo8"_s);
    const QStringList formats = {u"Shift_JIS (.txt)"_s, u"Markdown (.md)"_s};
    for (const QString &format : formats) {
        combo8->setCurrentIndex(combo8->findText(format));
        preview->click();
        Form3 *form3 = form1.form3();
        QApplication::processEvents();
        const QString file = out.filePath(format == formats.first() ? u"form3-preview.png"_s
                                                                    : u"form3-markdown.png"_s);
        ok = form3 && combo8->currentText() == format && form3->grab().save(file) && ok;
        QTextStream(stdout) << file << "\n";
        if (form3 && format != formats.first()) {
            // The same Markdown read-me as the code hosting site shows it.
            form3->setView(Form3::View::Page);
            QApplication::processEvents();
            const QString page = out.filePath(u"form3-page.png"_s);
            ok = form3->grab().save(page) && ok;
            QTextStream(stdout) << page << "\n";
            form3->setView(Form3::View::Text);
        }
        delete form3;
    }

    // The page view of a README.md that its author has filled in with what
    // the site draws (the test fixture readme-rich.md under はじめに), in a
    // fixed folder, as below, with a picture of its own beside it.
    QDir pageFolder(QDir::tempPath() + u"/tsuzuri-screenshots/RichApp"_s);
    pageFolder.removeRecursively();
    ok = pageFolder.mkpath(u"."_s) && ok;
    const auto removePageFolder = qScopeGuard([&pageFolder] { pageFolder.removeRecursively(); });
    {
        settei rich = s;
        rich.title = u"RichApp"_s;
        rich.hozonsaki = pageFolder.path() + u'/';
        rich.Combo8 = u"Markdown (.md)"_s;
        form1.apply(rich);
        combo8->setCurrentIndex(combo8->findText(u"Markdown (.md)"_s));
        rich = form1.gather();
        QFile fixture(QStringLiteral(TSUZURI_TEST_DATA) + u"/readme-rich.md"_s);
        ok = fixture.open(QIODevice::ReadOnly) && ok;
        const QString body =
            QString::fromUtf8(fixture.readAll()).replace(u"127.0.0.1:PORT"_s, u"example.invalid"_s);
        QString text = composeMarkdown(rich);
        text.replace(u"## はじめに\n"_s, u"## はじめに\n\n"_s + body + u'\n');
        QFile readme(planFinish(rich, platform::PathRules::posix(u"/home/you"_s)).path());
        ok = readme.open(QIODevice::WriteOnly) && readme.write(text.toUtf8()) > 0 && ok;
        readme.close();
        ok = QImage(u":/tsuzuri/art/icon-48.png"_s).save(pageFolder.filePath(u"logo.png"_s)) && ok;
        preview->click();
        Form3 *form3 = form1.form3();
        if (form3) {
            form3->setView(Form3::View::Page);
            form3->resize(560, 1000);
            QApplication::processEvents();
            // From the section its author wrote, down the page.
            form3->page1()->scrollToAnchor(u"はじめに"_s);
            QApplication::processEvents();
            const QString file = out.filePath(u"form3-page-rich.png"_s);
            ok = form3->grab().save(file) && ok;
            QTextStream(stdout) << file << "\n";
            form3->setView(Form3::View::Text);
        }
        ok = form3 && ok;
        delete form3;
        form1.apply(s);
    }
    combo8->setCurrentIndex(0);

    // Version 1.01 of the example, finished into the folder of last
    // month's read-me, which its author has filled in.
    platform::setEndHandler([] {});
    // A fixed folder, not a temporary name: the question shows the path, and
    // the picture must come out the same on every run.
    QDir folder(QDir::tempPath() + u"/tsuzuri-screenshots/SampleApp"_s);
    folder.removeRecursively();
    ok = folder.mkpath(u"."_s) && ok;
    const auto removeFolder = qScopeGuard([&folder] { folder.removeRecursively(); });
    settei old = s;
    old.List2 = {u"はじめに"_s, u"ソフト紹介"_s, u"注意事項"_s, u"謝辞"_s};
    QString text = composeReadme(old);
    text.replace(u" 【はじめに】 \r\n"_s,
                 u" 【はじめに】 \r\n　SampleAppは見本のソフトです。\r\n"_s);
    text.replace(u" 【ソフト紹介】 \r\n"_s, u" 【ソフト紹介】 \r\n　表を作ります。\r\n"_s);
    QFile readme(folder.filePath(u"Read Me.txt"_s));
    ok = readme.open(QIODevice::WriteOnly) &&
         readme.write(platform::encodeCp932(text + u"\r\n"_s)) > 0 && ok;
    readme.close();
    s.ver = u"1.01"_s;
    s.List2 = {u"はじめに"_s, u"注意事項"_s, u"VerUp履歴"_s};
    s.hozonsaki = folder.path() + u'/';
    form1.apply(s);

    const QString question = out.filePath(u"existing-question.png"_s);
    bool grabbed = false;
    std::function<void(int)> answer = [&](int attemptsLeft) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (attemptsLeft > 0)
                QTimer::singleShot(10, [&answer, attemptsLeft] { answer(attemptsLeft - 1); });
            return;
        }
        QApplication::processEvents();
        grabbed = box->grab().save(question);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == u"戻る"_s)
                button->click();
    };
    QTimer::singleShot(10, [&answer] { answer(500); });
    next->click(); // 完了 on the last page
    ok = grabbed && ok;
    QTextStream(stdout) << question << "\n";
    return ok ? 0 : 1;
}
