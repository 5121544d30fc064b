#include "ui/form1.h"

#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"
#include "ui/artwork.h"
#include "ui/labelbutton.h"
#include "ui/livepreview.h"
#include "ui/questions.h"
#include "ui/readmeopening.h"
#include "ui/sectioneditor.h"
#include "ui/windowplace.h"
#include "ui/windowsupport.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tsuzuri {

Form1Options Form1Options::native()
{
    return {platform::programFolder(), platform::PathRules::native(), {}};
}

Form1::Form1(const Form1Options &options, QWidget *parent)
    : QWidget(parent), options_(options), navigation_(*this)
{
    buildWindow();
    buildFirstPage();
    buildButtons();
    // Fonts differ from system to system; a caption the font would cut
    // gets a smaller size instead.
    fitCaptions(this);

    livePreview_ = new LivePreview([this] { return previewShowing(); }, this);
    connect(livePreview_, &LivePreview::settled, this, &Form1::refreshPreview);

    // Escape is キャンセル, as in a Windows wizard; a window-modal box over
    // the wizard takes it first.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &Form1::command3Click);

    if (options_.buildPagesLater)
        iconAfterPaint_ = true;
    else
        ensurePages();
}

void Form1::ensurePages()
{
    if (pagesBuilt())
        return;
    giveIcon();

    // Built in page order after the first page and the buttons. Only one
    // page shows at a time, so Tab still goes from 次へ into the page that
    // shows and from the page's last control to キャンセル.
    pages_[1] = std::make_unique<TitleSettings1Page>(pictures_[1]);
    pages_[2] = std::make_unique<TitleSettings2Page>(pictures_[2]);
    auto sections = std::make_unique<SectionsPage>(pictures_[3]);
    sections_ = sections.get();
    pages_[3] = std::move(sections);
    auto otherSettings = std::make_unique<OtherSettingsPage>(pictures_[4], opened_);
    otherSettings_ = otherSettings.get();
    pages_[4] = std::move(otherSettings);
    connect(otherSettings_->folderButton(), &LabelButton::clicked, this, &Form1::label30Click);

    // The layout's hidden list box, below the client area and never shown.
    // The section editor takes a moved heading straight out of its list and
    // keeps no scratch copy, so it stays empty.
    place(new QListWidget(this), u"List3"_s, 136, 240, 73, 16)->hide();
    editor_ = new SectionEditor(sections_->list1(), sections_->list2(), this, this);
    sections_->connectEditor(editor_);

    for (const auto &page : pages_)
        page->fillChoices();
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
    // Enter typed in a text box presses 次へ (完了 on the last page), as in
    // a Windows wizard, and a read-me dropped on one opens; the boxes of the
    // combos included.
    for (QLineEdit *edit : picture->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
}

void Form1::giveIcon()
{
    iconAfterPaint_ = false;
    // The program's icon, for all its windows: the frames take it in the
    // moment after the first page shows, which decoding its sizes would
    // otherwise hold back.
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(programIcon());
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && iconAfterPaint_) {
        iconAfterPaint_ = false;
        // Queued: this paint reaches the screen first.
        QTimer::singleShot(0, this, [this] {
            if (!platform::endRequested())
                giveIcon();
        });
    }
    return QWidget::event(event);
}

Form1::~Form1()
{
    // The pages' lists tell of their removal as QWidget's destructor deletes
    // them, after this window's own members are gone: nothing may listen.
    delete livePreview_;
}

void Form1::buildWindow()
{
    setWindowFlags(kFixedWindowFlags);
    setUpFixedWindow(this, u"Form1"_s, u"TSUZURI(Read Me作れ！このボケナス！！)"_s,
                     QSize(408, 240));
    setFont(uiFont());
    // A read-me dropped anywhere on the window opens into it.
    setAcceptDrops(true);

    // The window shows the button face; the pages the window colour.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    auto *banner = place(new QLabel(this), u"Picture1"_s, 0, 0, 113, 201);
    banner->setPixmap(bannerPixmap());
}

void Form1::buildFirstPage()
{
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, pagePalette.color(QPalette::Base));
    pagePalette.setColor(QPalette::WindowText, pagePalette.color(QPalette::Text));
    for (int i = 0; i < Navigation::pageCount; ++i) {
        // One rectangle for all five, one pixel over the banner's right edge.
        pictures_[i] = place(new QWidget(this), u"Picture2_%1"_s.arg(i), 112, 0, 297, 201);
        pictures_[i]->setPalette(pagePalette);
        pictures_[i]->setAutoFillBackground(true);
        pictures_[i]->setVisible(i == 0);
    }

    auto welcome = std::make_unique<WelcomePage>(pictures_[0]);
    welcome_ = welcome.get();
    pages_[0] = std::move(welcome);
    connect(welcome_->templateButton(), &LabelButton::clicked, this, &Form1::label24Click);
    connect(welcome_->readmeButton(), &LabelButton::clicked, this, &Form1::label33Click);
    connect(welcome_->untickButton(), &LabelButton::clicked, this, &Form1::label36Click);
}

void Form1::buildButtons()
{
    auto *frame1 = place(new QFrame(this), u"Frame1"_s, -16, 208, 425, 2);
    frame1->setFrameShape(QFrame::HLine);
    frame1->setFrameShadow(QFrame::Sunken);

    const auto command = [this](const QString &name, const QString &caption, int x) {
        return plainButton(this, name, caption, QRect(x, 216, 73, 17));
    };
    command4_ = command(u"Command4"_s, u"プレビュー"_s, 0);
    command2_ = command(u"Command2"_s, u"前へ"_s, 168);
    command1_ = command(u"Command1"_s, Navigation::nextCaption(), 248);
    command3_ = command(u"Command3"_s, u"キャンセル"_s, 328);
    command2_->setEnabled(false);
    // Tab goes along the row from left to right and from 次へ into the page
    // that shows, as in a wizard: right after 次へ the first Tab lands on the
    // new page, and the page's last control leads to キャンセル.
    setTabOrder(command3_, command4_);
    setTabOrder(command4_, command2_);
    setTabOrder(command2_, command1_);
    // Enter at start goes on to the next page, never to キャンセル.
    command1_->setFocus();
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

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!platform::endRequested() && !droppedReadme(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent *event)
{
    if (!platform::endRequested() && !droppedReadme(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QString path = droppedReadme(event->mimeData());
    if (platform::endRequested() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns (on Windows the file
    // manager itself does), so a warning must not open inside it.
    QTimer::singleShot(0, this, [this, path] {
        if (!platform::endRequested())
            loadReadmeOrWarn(path);
    });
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
    navigation_.next([this] { return finish(); });
}

void Form1::command2Click()
{
    if (platform::endRequested())
        return;
    navigation_.back();
}

void Form1::command3Click()
{
    if (platform::endRequested() || !leave() || platform::endRequested())
        return;
    platform::endProgram();
}

bool Form1::leave()
{
    // Until the pages are built nothing can differ: the first page has no
    // field, and every load builds them.
    if (!pagesBuilt() || gather() == baseline_)
        return true;
    return askDiscard(this);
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
    if (placedPreview_ != form3_)
        placePreview();
    bringToFront(form3_);
}

void Form1::placePreview()
{
    placedPreview_ = form3_;
    form3_->installEventFilter(this);
    if (previewKept_)
        form3_->setGeometry(*previewKept_);
    else
        placeWindowBeside(form3_, this, QSize(240, 160));
    previewPlacedAt_ = form3_->geometry();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // A text box takes a dropped file as its name; a read-me dropped on one
    // opens, as anywhere else on the window. Other text still goes in.
    if (qobject_cast<QLineEdit *>(watched)) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (droppedReadme(drag->mimeData()).isEmpty())
                break;
            if (!platform::endRequested())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (droppedReadme(drop->mimeData()).isEmpty())
                break;
            dropEvent(drop);
            return true;
        }
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A held Enter repeats its press: it presses once, also when
            // the next page puts the focus into another text box.
            if (!key->isAutoRepeat() && !platform::endRequested())
                command1_->click();
            return true;
        }
    }
    if (watched == form3_ && event->type() == QEvent::Close && form3_->isVisible() &&
        form3_->geometry() != previewPlacedAt_)
        previewKept_ = form3_->geometry();
    return QWidget::eventFilter(watched, event);
}

void Form1::label24Click()
{
    if (platform::endRequested())
        return;
    if (!form4_) {
        QPointer<Form1> self(this);
        Form4::Loader loader = [self](const QString &name) {
            // The dialog can outlive the main window (closed by its close
            // box); its OK then has nothing to load into.
            if (!self)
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
    if (platform::endRequested() || path.isEmpty())
        return;
    loadReadmeOrWarn(path);
}

void Form1::label36Click()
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
