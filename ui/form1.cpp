#include "ui/form1.h"

#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"
#include "ui/labelbutton.h"
#include "ui/livepreview.h"
#include "ui/previewplacement.h"
#include "ui/projectdialog.h"
#include "ui/questions.h"
#include "ui/readmedrop.h"
#include "ui/readmeopening.h"
#include "ui/windowsupport.h"
#include "ui/wizardframe.h"
#include "ui/wizardkeys.h"
#include "ui/wizardstart.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tsuzuri {

Form1Options Form1Options::native()
{
    return {platform::programFolder(), platform::PathRules::native(), {}};
}

Form1::Form1(const Form1Options &options, QWidget *parent)
    : QWidget(parent), options_(options), navigation_(*this)
{
    buildWizardWindow(this);
    buildFirstPage();
    buildButtons();
    // Fonts differ from system to system; a caption the font would cut
    // gets a smaller size instead.
    fitCaptions(this);

    pressOncePerHeldEnter(this);

    livePreview_ = new LivePreview([this] { return previewShowing(); }, this);
    connect(livePreview_, &LivePreview::settled, this, &Form1::refreshPreview);
    keys_ = new WizardKeys(this, pictures_, navigation_, command1_, [this] { command3Click(); });
    // A read-me dropped on the window opens as Read Meを読み込む opens one.
    drop_ = new ReadmeDrop(this, [this](const QString &path) {
        if (mayReplaceInput() && !platform::endRequested())
            loadReadmeOrWarn(path);
    });
    // A project folder or a program, as プロジェクトから読み込む shows one.
    drop_->takeProjects([this](const QString &path) { openProjectFacts(this, path); });
    previewPlacement_ = new PreviewPlacement(this);

    icon_ = new IconStaging(this, options_.buildPagesLater);
    if (!options_.buildPagesLater)
        ensurePages();
}

void Form1::ensurePages()
{
    if (pagesBuilt())
        return;
    icon_->give();

    const LaterPages later = buildLaterPages(this, pictures_, pages_, opened_);
    otherSettings_ = later.otherSettings;
    editor_ = later.editor;
    connect(otherSettings_->folderButton(), &LabelButton::clicked, this, &Form1::label30Click);

    fill(startupSettei(options_.rules), Filling::Startup);
    for (int i = 1; i < Navigation::pageCount; ++i)
        fitCaptions(pictures_[i]);

    // Watched after the pages are filled: filling them is no change.
    for (QWidget *picture : pictures_)
        watchPage(picture);

    baseline_ = gather();
}

void Form1::watchPage(QWidget *picture)
{
    livePreview_->watch(picture);
    keys_->watch(picture);
    drop_->watch(picture);
}

Form1::~Form1()
{
    // The pages' lists tell of their removal as QWidget's destructor deletes
    // them, after this window's own members are gone: nothing may listen.
    delete livePreview_;
}

void Form1::buildFirstPage()
{
    placePageAreas(this, pictures_);

    auto welcome = std::make_unique<WelcomePage>(pictures_[0]);
    welcome_ = welcome.get();
    pages_[0] = std::move(welcome);
    connect(welcome_->templateButton(), &LabelButton::clicked, this, &Form1::label24Click);
    connect(welcome_->readmeButton(), &LabelButton::clicked, this, &Form1::label33Click);
    connect(welcome_->projectButton(), &LabelButton::clicked, this, [this] {
        if (!platform::endRequested())
            openProjectFacts(this);
    });
    connect(welcome_->untickButton(), &LabelButton::clicked, this, &Form1::label37Click);
}

void Form1::buildButtons()
{
    const WizardButtons buttons = placeWizardButtons(this);
    command1_ = buttons.next;
    command2_ = buttons.back;
    command3_ = buttons.cancel;
    command4_ = buttons.preview;
    connect(command1_, &QPushButton::clicked, this, &Form1::command1Click);
    connect(command2_, &QPushButton::clicked, this, &Form1::command2Click);
    connect(command3_, &QPushButton::clicked, this, &Form1::command3Click);
    connect(command4_, &QPushButton::clicked, this, &Form1::command4Click);
}

settei Form1::gather() const
{
    Q_ASSERT(pagesBuilt());
    settei s;
    for (const auto &page : pages_)
        page->gather(s);
    s.opened = opened_;
    return s;
}

void Form1::apply(const settei &s)
{
    ensurePages();
    fill(s, Filling::Template);
}

void Form1::fill(const settei &s, Filling filling)
{
    for (const auto &page : pages_)
        page->apply(s, filling);
    showBeginnings();
}

void Form1::showBeginnings()
{
    // A text put in by the program leaves the cursor at its end, and a text
    // longer than its box would then show only its tail.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
}

platform::FileResult Form1::loadTemplate(const QString &name)
{
    ensurePages();
    settei s = gather();
    const platform::FileResult result = tmpyomi(name, options_.programFolder, s);
    if (result) {
        fill(s, Filling::Template);
        baseline_ = gather();
    }
    return result;
}

platform::FileResult Form1::loadReadme(const QString &path)
{
    ensurePages();
    settei s = gather();
    // Read through the window's readings: the preview and Finish take the
    // same reading while the file stays as it was.
    const platform::FileResult result = openReadmeByExtension(path, options_.rules, s, &readings_);
    if (result) {
        opened_ = s.opened;
        fill(s, Filling::Readme);
        // A file not in the layout was taken up: the page says so and what
        // 更新する will add.
        const ReadmeFormat *format = readmeFormatOfFile(path);
        const ReadmeAdoption adoption =
            format ? readings_.reading(path, *format)->parsed.adoption : ReadmeAdoption();
        welcome_->showOpened(path, adoption.adopted ? adoptionText(adoption) : QString());
        baseline_ = gather();
    }
    return result;
}

void Form1::loadReadmeOrWarn(const QString &path)
{
    const platform::FileResult result = loadReadme(path);
    if (!result)
        showReadmeOpenFailure(this, result);
}

FinishPlan Form1::sakusei(const settei &s)
{
    ensurePages();
    FinishPlan plan = planFinish(s, options_.rules, &readings_);
    showPlan(plan, Form3::Placement::FromTop);
    return plan;
}

bool Form1::previewShowing() const
{
    return form3_ && form3_->isVisible();
}

void Form1::refreshPreview()
{
    if (platform::endRequested() || !previewShowing())
        return;
    showPlan(planFinish(gather(), options_.rules, &readings_), Form3::Placement::WhereScrolled);
}

void Form1::showPlan(const FinishPlan &plan, Form3::Placement placement)
{
    if (!form3_)
        form3_ = new Form3;
    form3_->showPlan(plan, placement);
    // Whatever change was waiting for the live preview is in this text.
    livePreview_->cancel();
    emit composed();
}

void Form1::setPageVisible(int index, bool visible)
{
    pictures_[index]->setVisible(visible);
}

void Form1::setBackEnabled(bool enabled)
{
    command2_->setEnabled(enabled);
}

void Form1::setNextCaption(const QString &caption)
{
    command1_->setText(caption);
}

void Form1::command1Click()
{
    if (platform::endRequested())
        return;
    ensurePages();
    const bool fromPage = keys_->focusOnPage();
    navigation_.next([this, fromPage] {
        // Hiding the page moved the focus on to キャンセル; the questions of
        // Finish must not leave it there.
        if (fromPage)
            keys_->focusPage();
        return finish();
    });
    if (fromPage && !platform::endRequested())
        keys_->focusPage();
}

void Form1::command2Click()
{
    if (platform::endRequested())
        return;
    const bool fromPage = keys_->focusOnPage();
    navigation_.back();
    if (fromPage)
        keys_->focusPage();
}

void Form1::command3Click()
{
    if (platform::endRequested() || !leave() || platform::endRequested())
        return;
    platform::endProgram();
}

bool Form1::changed() const
{
    // Until the pages are built nothing can differ: the first page has no
    // field, and every load builds them.
    return pagesBuilt() && gather() != baseline_;
}

bool Form1::leave()
{
    return !changed() || askDiscard(this);
}

bool Form1::mayReplaceInput()
{
    return !changed() || askReplaceInput(this);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    if (!keys_->windowKeyPressed(event))
        QWidget::keyPressEvent(event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The program's end hides its windows without closing them, so a close
    // here is the user's (or the system's).
    if (!platform::endRequested() && !leave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Form1::command4Click()
{
    if (platform::endRequested())
        return;
    ensurePages();
    sakusei(gather());
    previewPlacement_->place(form3_);
    bringToFront(form3_);
}

void Form1::label24Click()
{
    if (platform::endRequested())
        return;
    if (!form4_) {
        QPointer<Form1> self(this);
        Form4::Loader loader = [self](const QString &name) -> std::optional<platform::FileResult> {
            // The dialog can outlive the main window (closed by its close
            // box); its OK then has nothing to load into.
            if (!self)
                return platform::FileResult::success(QString());
            if (!self->mayReplaceInput())
                return std::nullopt;
            if (!self || platform::endRequested())
                return platform::FileResult::success(QString());
            return self->loadTemplate(name);
        };
        form4_ = new Form4(platform::templateFolder(options_.programFolder), loader);
        form4_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringToFront(form4_);
}

void Form1::label30Click()
{
    if (platform::endRequested())
        return;
    ensurePages();
    if (!form2_) {
        form2_ = new Form2(otherSettings_->hozonsaki());
        form2_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringToFront(form2_);
}

void Form1::label33Click()
{
    if (platform::endRequested())
        return;
    ensurePages();
    const QString path = chooseReadme(this, otherSettings_->hozonsaki()->text());
    if (platform::endRequested() || path.isEmpty() || !mayReplaceInput() ||
        platform::endRequested())
        return;
    loadReadmeOrWarn(path);
}

void Form1::label37Click()
{
    const ReadmeFormat *format = readmeFormatOfFile(opened_.path);
    if (platform::endRequested() || !format)
        return;
    // The lines as found, each ticked unless unticked before.
    const auto found = readings_.reading(opened_.path, *format);
    if (!found->parsed.adoption.adopted)
        return;
    const std::optional<QList<int>> untaken =
        askUntaken(this, found->parsed.adoption, opened_.untaken);
    if (platform::endRequested() || !untaken)
        return;
    settei s = gather();
    placeUntaken(readings_.reading(opened_.path, *format, opened_.untaken)->parsed.facts,
                 readings_.reading(opened_.path, *format, *untaken)->parsed.facts, *untaken, s);
    opened_ = s.opened;
    fill(s, Filling::Readme);
    refreshPreview();
}

bool Form1::finish()
{
    settei s = gather();
    FinishHooks hooks;
    hooks.planned = [this](const FinishPlan &plan) { showPlan(plan, Form3::Placement::FromTop); };
    hooks.createDestination = [this](const MissingDestination &missing) {
        return askMissingDestination(this, missing) == MissingDestinationAnswer::Create;
    };
    hooks.confirmUnmappable =
        [this, &s](const QList<UnmappableCharacter> &characters) -> UnmappableDecision {
        switch (askUnmappable(this, unmappableQuestion(characters, s.Combo8))) {
        case UnmappableAnswer::Write:
            return true;
        case UnmappableAnswer::SaveUtf8:
            // The question was modal: the window is still there, unless the
            // program is ending, when nothing is written anyway.
            if (platform::endRequested())
                return false;
            if (const ReadmeFormat *lossless = losslessFormatLike(readmeFormat(s.Combo8))) {
                otherSettings_->setFormat(lossless->name());
                return UnmappableDecision::writeAs(lossless->name());
            }
            return false;
        case UnmappableAnswer::Back:
            break;
        }
        return false;
    };
    hooks.templateRefusal = [](const settei &record) { return templateNameRefusal(record.title); };
    hooks.askExisting = [this](const ExistingReadme &existing) {
        return tsuzuri::askExisting(this, existing);
    };
    hooks.confirmOpenedGone = [this](const QString &path) { return askOpenedGone(this, path); };
    hooks.confirmUndecodable = [this](const QString &from, const QList<ReadmeLine> &lines) {
        return askUndecodable(this, from, lines);
    };
    hooks.templateFile = [folder = options_.programFolder](const settei &record,
                                                           platform::FileToWrite &file) {
        return templateToWrite(record, folder, file);
    };
    // The program ends once the user has been told what was written.
    hooks.endProgram = [] {};

    const FinishResult result = kanryou(s, options_.rules, hooks, &readings_);
    // Finish may have completed the destination with the separator; the
    // field shows it from now on, also when writing failed.
    otherSettings_->hozonsaki()->setText(s.hozonsaki);
    opened_ = s.opened;
    if (platform::endRequested())
        return false;
    if (result.status == FinishResult::Status::Ended) {
        const FinishedReport report{result.writtenReadme, result.updated, result.writtenTemplate,
                                    result.writtenCompanion};
        if (options_.finished)
            options_.finished(this, report);
        else
            showFinished(this, report);
        platform::endProgram();
        return false;
    }

    showFinishFailure(this, result);
    return true;
}

} // namespace tsuzuri
