// How the cost of TSUZURI's work grows with the length of its lists. Every
// benchmark runs at 4096 entries and at 32767; a cost that grows linearly
// takes eight times as long at the second size. The "limit" benchmarks do the least work that could
// produce the same result (one copy, one whole-file decode), so a benchmark
// divided by its limit shows how much overhead the real code adds.

#include "document/finishplan.h"
#include "document/kanryou.h"
#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "document/settei.h"
#include "document/textlayout.h"
#include "platform/cp932.h"
#include "platform/filewriter.h"
#include "template/templatefile.h"
#include "ui/form1.h"
#include "ui/form3.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/time.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int kSmall = 4096;
constexpr int kLarge = 32767;

// N distinct headings of eight full-width characters each: "項目" and the
// index in six full-width digits, all of them in code page 932.
QStringList headings(int n)
{
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString h = u"項目"_s;
        const QString digits = QString::number(i).rightJustified(6, u'0');
        for (QChar d : digits)
            h += QChar(u'０' + (d.unicode() - u'0'));
        list.append(h);
    }
    return list;
}

tsuzuri::settei recordWithList2(int n)
{
    tsuzuri::settei s = tsuzuri::startupSettei();
    s.List2 = headings(n);
    return s;
}

qint64 utf16Bytes(const QString &text)
{
    return qint64(text.size()) * qint64(sizeof(char16_t));
}

void BM_Compose(benchmark::State &state)
{
    const int n = int(state.range(0));
    const tsuzuri::settei s = recordWithList2(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString text = tsuzuri::composeReadme(s);
        benchmark::DoNotOptimize(text.constData());
        bytes = utf16Bytes(text);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// What Finish writes in each format (the first argument indexes the Combo8
// list): the composed text and its bytes in that format's encoding.
void BM_ComposeFormat(benchmark::State &state)
{
    const tsuzuri::ReadmeFormat &format = *tsuzuri::readmeFormats().at(size_t(state.range(0)));
    const int n = int(state.range(1));
    const tsuzuri::settei s = recordWithList2(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = format.fileBytes(format.compose(s), nullptr);
        benchmark::DoNotOptimize(file.constData());
        bytes = file.size();
    }
    state.SetLabel(format.name().toStdString());
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Reading a Markdown read-me back through cmark, and updating it.
void BM_ReadMarkdown(benchmark::State &state)
{
    const int n = int(state.range(0));
    const tsuzuri::settei s = recordWithList2(n);
    const QByteArray file = tsuzuri::composeMarkdown(s).toUtf8();
    for (auto _ : state) {
        tsuzuri::MarkdownReadme doc;
        if (!tsuzuri::parseMarkdownReadme(file, doc) || doc.sections.size() != n) {
            state.SkipWithError("the read-me did not read back");
            break;
        }
        benchmark::DoNotOptimize(doc.sections.constData());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * file.size());
}

// A section holding "![[]()" repeated state.range(0) times on one line
// (80,000 make 480 KB), which cmark-gfm alone takes time for that grows with
// the square of the line.
void BM_ReadMarkdownImageOpeners(benchmark::State &state)
{
    tsuzuri::settei s = recordWithList2(1);
    const QByteArray line = QByteArray("![[]()").repeated(int(state.range(0)));
    const QByteArray file = tsuzuri::composeMarkdown(s).toUtf8() + line + '\n';
    for (auto _ : state) {
        tsuzuri::MarkdownReadme doc;
        if (!tsuzuri::parseMarkdownReadme(file, doc) || doc.sections.size() != 1 ||
            !doc.sections.first().body.contains(line)) {
            state.SkipWithError("the read-me did not read back");
            break;
        }
        benchmark::DoNotOptimize(doc.sections.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_UpdateMarkdown(benchmark::State &state)
{
    const int n = int(state.range(0));
    const tsuzuri::settei s = recordWithList2(n);
    const QByteArray file = tsuzuri::composeMarkdown(s).toUtf8();
    tsuzuri::MarkdownReadme doc;
    if (!tsuzuri::parseMarkdownReadme(file, doc))
        state.SkipWithError("the read-me did not read back");
    for (auto _ : state) {
        const QByteArray updated = tsuzuri::updateMarkdownReadme(doc, s);
        benchmark::DoNotOptimize(updated.constData());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * file.size());
}

// The floor under composing: the text has to be written into its buffer at
// least once, so copy a string of the composed length into a buffer that is
// already large enough.
void BM_CopyOutput(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString source = tsuzuri::composeReadme(recordWithList2(n));
    QString target;
    target.reserve(source.size());
    for (auto _ : state) {
        target.resize(0); // keeps the reserved capacity
        target.append(source.constData(), source.size());
        benchmark::DoNotOptimize(target.constData());
        benchmark::ClobberMemory();
    }
    if (target != source || target.capacity() < source.size())
        state.SkipWithError("the copy did not stay in its reserved buffer");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * utf16Bytes(source));
}

void BM_Encode932(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = tsuzuri::composeReadme(recordWithList2(n));
    for (auto _ : state) {
        const QByteArray bytes = tsuzuri::platform::encodeCp932(text);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * utf16Bytes(text));
}

// A record whose two lists hold n entries in all, half in each.
tsuzuri::settei templateRecord(int n)
{
    tsuzuri::settei s = tsuzuri::startupSettei();
    s.title = u"ベンチマーク"_s;
    const QStringList all = headings(n);
    s.List1 = all.mid(0, n / 2);
    s.List2 = all.mid(n / 2);
    return s;
}

// A program folder of its own, holding the template of templateRecord(n).
class TemplateFolder
{
public:
    explicit TemplateFolder(int n) : record_(templateRecord(n))
    {
        ok_ = folder_.isValid() && tsuzuri::tmpsaku(record_, folder_.path()).ok;
    }

    bool ok() const { return ok_; }
    QString programFolder() const { return folder_.path(); }
    const tsuzuri::settei &record() const { return record_; }
    QString path() const { return tsuzuri::templatePath(folder_.path(), record_.title); }
    qint64 fileSize() const { return QFileInfo(path()).size(); }

private:
    QTemporaryDir folder_;
    tsuzuri::settei record_;
    bool ok_ = false;
};

void BM_TemplateWrite(benchmark::State &state)
{
    const int n = int(state.range(0));
    TemplateFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the template");
        return;
    }
    for (auto _ : state) {
        if (!tsuzuri::tmpsaku(folder.record(), folder.programFolder()).ok) {
            state.SkipWithError("cannot write the template");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.fileSize());
}

void BM_TemplateRead(benchmark::State &state)
{
    const int n = int(state.range(0));
    TemplateFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the template");
        return;
    }
    tsuzuri::settei record = tsuzuri::startupSettei();
    for (auto _ : state) {
        if (!tsuzuri::tmpyomi(folder.record().title, folder.programFolder(), record).ok) {
            state.SkipWithError("cannot read the template");
            return;
        }
        benchmark::DoNotOptimize(record.List2.constData());
    }
    if (record.List1 != folder.record().List1 || record.List2 != folder.record().List2)
        state.SkipWithError("the template read back differs from the one written");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.fileSize());
}

// The floor under reading a template: the file has to be read and decoded
// at least once, so read it whole and decode it in one call.
void BM_ReadDecodeLimit(benchmark::State &state)
{
    const int n = int(state.range(0));
    TemplateFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the template");
        return;
    }
    for (auto _ : state) {
        QFile file(folder.path());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the template");
            return;
        }
        const QString text = tsuzuri::platform::decodeCp932(file.readAll());
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.fileSize());
}

// A read-me of n headings as its author leaves it: written by Finish, then
// one line of text under every heading, in code page 932 or UTF-8.
QByteArray filledReadme(int n, bool utf8)
{
    tsuzuri::settei s = recordWithList2(n);
    s.title = u"ベンチマーク"_s;
    QString text = tsuzuri::composeReadme(s);
    text.replace(u"】 \r\n\r\n"_s, u"】 \r\nこの項目の説明です。\r\n"_s);
    text += u"\r\n"_s;
    return utf8 ? text.toUtf8() : tsuzuri::platform::encodeCp932(text);
}

// Telling the encoding of a UTF-8 read-me: every byte has to be looked at,
// as a single multi-byte mistake makes it code page 932.
void BM_DetectUtf8(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QByteArray bytes = filledReadme(n, true);
    for (auto _ : state) {
        const auto encoding = tsuzuri::detectReadmeEncoding(bytes);
        benchmark::DoNotOptimize(encoding);
    }
    if (tsuzuri::detectReadmeEncoding(bytes) != tsuzuri::ReadmeEncoding::Utf8)
        state.SkipWithError("the read-me was not taken for UTF-8");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// A folder holding the filled read-me of n headings in code page 932.
class ReadmeFolder
{
public:
    explicit ReadmeFolder(int n) : bytes_(filledReadme(n, false))
    {
        ok_ = folder_.isValid() && tsuzuri::platform::writeWholeFile(path(), bytes_).ok;
    }

    bool ok() const { return ok_; }
    QString path() const { return folder_.filePath(u"Read Me.txt"_s); }
    const QByteArray &bytes() const { return bytes_; }

private:
    QTemporaryDir folder_;
    QByteArray bytes_;
    bool ok_ = false;
};

// Opening the read-me into the settings and finishing it unchanged with
// "更新する", as the window does: the file is read and parsed twice, the
// preview composed, the update merged and the file written, giving the
// same bytes.
void BM_OpenAndUpdate(benchmark::State &state)
{
    const int n = int(state.range(0));
    ReadmeFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the read-me");
        return;
    }
    const auto rules = tsuzuri::platform::PathRules::native();
    tsuzuri::FinishHooks hooks;
    hooks.askExisting = [](const tsuzuri::ExistingReadme &) {
        return tsuzuri::ExistingAnswer::Update;
    };
    hooks.endProgram = [] {};
    for (auto _ : state) {
        tsuzuri::settei s = tsuzuri::startupSettei(rules);
        if (!tsuzuri::openTextReadme(folder.path(), QStringLiteral(".txt"), rules, s)) {
            state.SkipWithError("cannot open the read-me");
            return;
        }
        const tsuzuri::FinishResult result = tsuzuri::kanryou(s, rules, hooks);
        if (result.status != tsuzuri::FinishResult::Status::Ended || !result.updated) {
            state.SkipWithError("the read-me was not updated");
            return;
        }
    }
    QByteArray written;
    if (!tsuzuri::platform::readWholeFile(folder.path(), written).ok || written != folder.bytes())
        state.SkipWithError("an unchanged update changed the bytes");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.bytes().size());
}

// The floor under an update: the file has to be read and written at least
// once, so read it whole and write the same bytes back.
void BM_UpdateLimit(benchmark::State &state)
{
    const int n = int(state.range(0));
    ReadmeFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the read-me");
        return;
    }
    for (auto _ : state) {
        QByteArray bytes;
        if (!tsuzuri::platform::readWholeFile(folder.path(), bytes).ok ||
            !tsuzuri::platform::writeWholeFile(folder.path(), bytes).ok) {
            state.SkipWithError("cannot read or write the read-me");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.bytes().size());
}

// The main window as the user sees it, on a program folder of its own.
class Window
{
public:
    Window()
        : form_(tsuzuri::Form1Options{folder_.path(), tsuzuri::platform::PathRules::native(), {}})
    {
        form_.show();
        ok_ = folder_.isValid() && QTest::qWaitForWindowExposed(&form_);
        list1_ = form_.findChild<QListWidget *>(u"List1"_s);
        list2_ = form_.findChild<QListWidget *>(u"List2"_s);
        ok_ = ok_ && list1_ && list2_;
    }

    bool ok() const { return ok_; }
    tsuzuri::Form1 &form() { return form_; }
    QString programFolder() const { return folder_.path(); }
    QListWidget *list1() const { return list1_; }
    QListWidget *list2() const { return list2_; }

    // Clicks Next until @p page shows.
    bool goToPage(int page)
    {
        auto *next = form_.findChild<QPushButton *>(u"Command1"_s);
        while (next && form_.page() < page)
            QTest::mouseClick(next, Qt::LeftButton);
        QCoreApplication::processEvents();
        return form_.page() == page;
    }

private:
    QTemporaryDir folder_;
    tsuzuri::Form1 form_;
    QListWidget *list1_ = nullptr;
    QListWidget *list2_ = nullptr;
    bool ok_ = false;
};

// One click on "→→" on page 3, List1 holding n headings and List2 none.
void BM_MoveAllRight(benchmark::State &state)
{
    const int n = int(state.range(0));
    Window window;
    QWidget *migimigi = window.form().findChild<QWidget *>(u"migimigi"_s);
    if (!window.ok() || !migimigi || !window.goToPage(3)) {
        state.SkipWithError("no main window on page 3");
        return;
    }
    tsuzuri::settei record = window.form().gather();
    record.List1 = headings(n);
    record.List2.clear();
    qint64 textBytes = 0;
    for (const QString &heading : record.List1)
        textBytes += utf16Bytes(heading);
    // Not timed, but worth knowing: the lists lay themselves out again once
    // the move has ended and the event loop runs.
    qint64 showing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.form().apply(record);
        QCoreApplication::processEvents(); // the lists as the user sees them
        state.ResumeTiming();
        QTest::mouseClick(migimigi, Qt::LeftButton);
        state.PauseTiming();
        const bool moved = window.list1()->count() == 0 && window.list2()->count() == n;
        QElapsedTimer shown;
        shown.start();
        QCoreApplication::processEvents();
        showing += shown.nsecsElapsed();
        state.ResumeTiming();
        if (!moved) {
            state.SkipWithError("→→ did not move every heading");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * textBytes);
    state.counters["shown_after_ms"] = double(showing) / 1e6 / double(state.iterations());
}

// What the live preview does after each pause in the user's changes, with
// n headings in List2: read the controls, compose, and replace the shown
// preview's text where it is scrolled to. Beside BM_Compose it shows what
// reading the controls and filling the text box add to composing. Each
// pass changes the value @p control holds between two texts: the version
// touches one line of the text, the brackets every heading's line (which
// builds the preview's document anew).
// With @p updating, an updatable read-me of the record stands at the
// destination, so that the preview shows its update: the file is read once,
// and each pass costs the update instead of the composition.
void livePreview(benchmark::State &state, const QString &control, const QString &a,
                 const QString &b, bool updating = false)
{
    const int n = int(state.range(0));
    Window window;
    auto *preview = window.form().findChild<QPushButton *>(u"Command4"_s);
    QWidget *field = window.form().findChild<QWidget *>(control);
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        edit = combo->lineEdit();
    if (!window.ok() || !preview || !edit) {
        state.SkipWithError("no main window");
        return;
    }
    tsuzuri::settei record = recordWithList2(n);
    // A folder that holds no read-me, so that the preview is a fresh one, or
    // one that holds the record's read-me.
    QTemporaryDir destination;
    record.hozonsaki = (updating ? destination.path() : window.programFolder()) + u'/';
    if (updating) {
        const QByteArray bytes =
            tsuzuri::platform::encodeCp932(tsuzuri::composeReadme(record)) + QByteArray("\r\n");
        const QString path = record.hozonsaki + u"Read Me.txt"_s;
        QFile file(path);
        // Last release's read-me, whose stamp has long settled.
        if (!tsuzuri::platform::writeWholeFile(path, bytes) || !file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime)) {
            state.SkipWithError("the read-me could not be written");
            return;
        }
    }
    window.form().apply(record);
    QTest::mouseClick(preview, Qt::LeftButton);
    tsuzuri::Form3 *form3 = window.form().form3();
    if (!form3 || !QTest::qWaitForWindowExposed(form3)) {
        state.SkipWithError("no preview shown");
        return;
    }
    int compositions = 0;
    QObject::connect(&window.form(), &tsuzuri::Form1::composed, [&] { ++compositions; });
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        second = !second;
        edit->setText(second ? b : a);
        state.ResumeTiming();
        window.form().refreshPreview();
    }
    const QString shown = form3->text1()->toPlainText();
    const tsuzuri::FinishPlan plan =
        tsuzuri::planFinish(window.form().gather(), window.form().options().rules);
    const QString composed = plan.shown().text;
    if (compositions != int(state.iterations()) ||
        shown != QString(composed).replace(u"\r\n"_s, u"\n"_s) ||
        (plan.standing() == tsuzuri::FinishPlan::Standing::Readme) != updating)
        state.SkipWithError("the preview was not recomposed each time");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * utf16Bytes(composed));
}

void BM_LivePreviewKey(benchmark::State &state)
{
    livePreview(state, u"ver"_s, u"1.00"_s, u"1.001"_s);
}

// A key typed while the preview shows the update of the read-me at the
// destination.
void BM_LivePreviewKeyUpdating(benchmark::State &state)
{
    livePreview(state, u"ver"_s, u"1.00"_s, u"1.001"_s, true);
}

// A destination folder holding @p files empty plain files and no read-me,
// made once for the program's run: 50,000 files take a second to make. Its
// modification time is put an hour back and its status-change time left to
// settle, as a home folder's are while nobody saves into it.
QString crowdedFolder(int files)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir> &folder = folders[files];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            return {};
        for (int i = 0; i < files; ++i) {
            QFile file(folder->filePath(u"file%1.dat"_s.arg(i, 6, 10, QChar(u'0'))));
            if (!file.open(QIODevice::WriteOnly))
                return {};
        }
#ifdef Q_OS_UNIX
        const struct timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        if (utimes(QFile::encodeName(folder->path()).constData(), hourAgo) != 0)
            return {};
#endif
        QTest::qWait((tsuzuri::FolderNames::settledSeconds + 1) * 1000);
    }
    return folder->path();
}

// One pause of the live preview (Form1::refreshPreview(): read the window,
// plan what 完了 writes, show it) with the destination holding N other
// files, against N = 0: where no read-me stands, the plan asks for a file
// whose name differs from the read-me's only in case.
void BM_PreviewPauseCrowdedDestination(benchmark::State &state)
{
    const int files = int(state.range(0));
    const QString folder = crowdedFolder(files);
    Window window;
    auto *preview = window.form().findChild<QPushButton *>(u"Command4"_s);
    auto *edit = window.form().findChild<QLineEdit *>(u"ver"_s);
    if (folder.isEmpty() || !window.ok() || !preview || !edit) {
        state.SkipWithError("no destination or no main window");
        return;
    }
    tsuzuri::settei record = window.form().gather();
    record.hozonsaki = folder + u'/';
    window.form().apply(record);
    QTest::mouseClick(preview, Qt::LeftButton);
    tsuzuri::Form3 *form3 = window.form().form3();
    if (!form3 || !QTest::qWaitForWindowExposed(form3)) {
        state.SkipWithError("no preview shown");
        return;
    }
    int compositions = 0;
    QObject::connect(&window.form(), &tsuzuri::Form1::composed, [&] { ++compositions; });
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        second = !second;
        edit->setText(second ? u"1.001"_s : u"1.00"_s);
        state.ResumeTiming();
        window.form().refreshPreview();
    }
    const tsuzuri::FinishPlan plan =
        tsuzuri::planFinish(window.form().gather(), window.form().options().rules);
    if (compositions != int(state.iterations()) ||
        plan.standing() != tsuzuri::FinishPlan::Standing::Nothing ||
        !form3->text1()->toPlainText().contains(second ? u"1.001"_s : u"1.00"_s))
        state.SkipWithError("the preview was not recomposed each time");
    state.counters["files"] = files;
}

void BM_LivePreviewBrackets(benchmark::State &state)
{
    livePreview(state, u"Combo5"_s, tsuzuri::choiceList(5).at(0), tsuzuri::choiceList(5).at(1));
}

// Loading a template of n entries as the template dialog does, from the
// welcome page, until the main window's controls hold it.
void BM_LoadTemplateIntoWindow(benchmark::State &state)
{
    const int n = int(state.range(0));
    Window window;
    if (!window.ok()) {
        state.SkipWithError("no main window");
        return;
    }
    tsuzuri::settei record = templateRecord(n);
    if (!tsuzuri::tmpsaku(record, window.programFolder()).ok) {
        state.SkipWithError("cannot write the template");
        return;
    }
    const qint64 bytes =
        QFileInfo(tsuzuri::templatePath(window.programFolder(), record.title)).size();
    for (auto _ : state) {
        state.PauseTiming();
        window.form().apply(tsuzuri::startupSettei());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!window.form().loadTemplate(record.title).ok) {
            state.SkipWithError("cannot load the template");
            return;
        }
        QCoreApplication::processEvents(); // until the window has shown it
    }
    if (window.list1()->count() != record.List1.size() ||
        window.list2()->count() != record.List2.size())
        state.SkipWithError("the window does not show the whole template");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// One run of a program to its end, with no output kept; false when it
// did not exit 0.
bool runToEnd(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// `tsuzuri update` of the read-me as a script runs it, the whole process:
// start, open the file into a record, plan, write. The version alternates
// so that every run writes.
void BM_UpdateProcess(benchmark::State &state)
{
    const int n = int(state.range(0));
    ReadmeFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the read-me");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const QString version = (run++ % 2) ? u"2.00"_s : u"2.01"_s;
        if (!runToEnd(QStringLiteral(TSUZURI_PROGRAM),
                      {u"update"_s, folder.path(), u"--version"_s, version})) {
            state.SkipWithError("tsuzuri update failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.bytes().size());
}

// The floor under it: a bare Qt Core process that reads the same file and
// writes its bytes back in one step.
void BM_RewriteProcess(benchmark::State &state)
{
    const int n = int(state.range(0));
    ReadmeFolder folder(n);
    if (!folder.ok()) {
        state.SkipWithError("cannot write the read-me");
        return;
    }
    for (auto _ : state) {
        if (!runToEnd(QStringLiteral(TSUZURI_BENCH_BARE), {folder.path()})) {
            state.SkipWithError("the bare program failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * folder.bytes().size());
}

// A project as a release has it: CMakeLists.txt, package.json and a git
// repository with a tag, and its two read-mes made by `tsuzuri new
// --facts-from auto`, so that every check below finds nothing to change.
class ProjectFolder
{
public:
    ProjectFolder()
    {
        const QString root = dir_.path();
        ok_ = dir_.isValid() &&
              write(u"CMakeLists.txt"_s, "cmake_minimum_required(VERSION 3.16)\n"
                                         "project(bench-demo\n"
                                         "    VERSION 1.4.0\n"
                                         "    HOMEPAGE_URL \"https://example.com/demo\")\n") &&
              write(u"package.json"_s, "{\n  \"name\": \"bench-demo\",\n  \"version\": "
                                       "\"1.4.0\",\n  \"author\": \"Yamada Taro "
                                       "<taro@example.jp>\"\n}\n") &&
              git({u"init"_s, u"-q"_s}) && git({u"config"_s, u"user.name"_s, u"Git Taro"_s}) &&
              git({u"config"_s, u"user.email"_s, u"taro@git.example"_s}) &&
              git({u"config"_s, u"commit.gpgsign"_s, u"false"_s}) && git({u"add"_s, u"-A"_s}) &&
              git({u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}) && git({u"tag"_s, u"v1.4.0"_s}) &&
              runToEnd(QStringLiteral(TSUZURI_PROGRAM),
                       {u"new"_s, path(u"Read Me.txt"_s), path(u"README.md"_s), u"--facts-from"_s,
                        u"auto"_s});
    }
    bool ok() const { return ok_; }
    QString path(const QString &name) const { return dir_.filePath(name); }

private:
    bool write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    bool git(const QStringList &arguments)
    {
        return runToEnd(u"git"_s, QStringList{u"-C"_s, dir_.path()} + arguments);
    }

    QTemporaryDir dir_;
    bool ok_ = false;
};

// `tsuzuri check` of both read-mes as a release gate runs it, the whole
// process: 0 with the version given (--version 1.4.0), 1 with the version
// from the project (--version-from auto: CMakeLists.txt answers, nothing
// after it is read), 2 with every fact (--facts-from auto: every source,
// git run for its settings and tag), 3 with git's tag (--version-from git).
void BM_CheckProcess(benchmark::State &state)
{
    ProjectFolder project;
    if (!project.ok()) {
        state.SkipWithError("cannot make the project (is git installed?)");
        return;
    }
    QStringList arguments{u"check"_s, project.path(u"Read Me.txt"_s), project.path(u"README.md"_s)};
    switch (state.range(0)) {
    case 0:
        arguments << u"--version"_s << u"1.4.0"_s;
        break;
    case 1:
        arguments << u"--version-from"_s << u"auto"_s;
        break;
    case 2:
        arguments << u"--facts-from"_s << u"auto"_s;
        break;
    default:
        arguments << u"--version-from"_s << u"git"_s;
        break;
    }
    for (auto _ : state) {
        if (!runToEnd(QStringLiteral(TSUZURI_PROGRAM), arguments)) {
            state.SkipWithError("tsuzuri check found something or failed");
            return;
        }
    }
}

// The program's start-up as the commands have it (QCoreApplication, Qt's
// translation, the command line, --help's text), against a bare
// QCoreApplication program that starts and ends.
void BM_StartUpCommand(benchmark::State &state)
{
    for (auto _ : state) {
        if (!runToEnd(QStringLiteral(TSUZURI_PROGRAM), {u"update"_s, u"--help"_s})) {
            state.SkipWithError("tsuzuri update --help failed");
            return;
        }
    }
}

void BM_StartUpBare(benchmark::State &state)
{
    for (auto _ : state) {
        if (!runToEnd(QStringLiteral(TSUZURI_BENCH_BARE), {})) {
            state.SkipWithError("the bare program failed");
            return;
        }
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Compose)->Apply(sizes);
BENCHMARK(BM_LivePreviewKey)->Apply(sizes);
BENCHMARK(BM_LivePreviewKeyUpdating)->Apply(sizes);
BENCHMARK(BM_LivePreviewBrackets)->Apply(sizes);
BENCHMARK(BM_PreviewPauseCrowdedDestination)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFormat)
    ->ArgsProduct({{0, 1, 2}, {kSmall, kLarge}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadMarkdown)->Apply(sizes);
BENCHMARK(BM_UpdateMarkdown)->Apply(sizes);
BENCHMARK(BM_ReadMarkdownImageOpeners)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOutput)->Apply(sizes);
BENCHMARK(BM_Encode932)->Apply(sizes);
BENCHMARK(BM_TemplateWrite)->Apply(sizes);
BENCHMARK(BM_TemplateRead)->Apply(sizes);
BENCHMARK(BM_ReadDecodeLimit)->Apply(sizes);
BENCHMARK(BM_DetectUtf8)->Apply(sizes);
BENCHMARK(BM_OpenAndUpdate)->Apply(sizes);
BENCHMARK(BM_UpdateLimit)->Apply(sizes);
BENCHMARK(BM_MoveAllRight)->Apply(sizes);
BENCHMARK(BM_LoadTemplateIntoWindow)->Apply(sizes);
BENCHMARK(BM_UpdateProcess)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteProcess)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckProcess)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpBare)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The window benchmarks need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // A shared machine makes single figures jump by half their size, so each
    // benchmark runs five times and the report gives the mean, median and
    // spread, unless the command line says otherwise.
    std::vector<char *> args(argv, argv + argc);
    const bool repetitionsGiven = std::any_of(args.begin(), args.end(), [](const char *arg) {
        return std::strncmp(arg, "--benchmark_repetitions", 23) == 0;
    });
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.insert(args.begin() + 1, {repetitions, aggregatesOnly});
    }
    int count = int(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
