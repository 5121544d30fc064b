#include "ui/form1.h"

#include "document/composer.h"
#include "document/readmefile.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"
#include "ui/artwork.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/labelbutton.h"
#include "ui/sectioneditor.h"
#include "ui/windowsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <limits>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// "ＭＳ Ｐゴシック" first; then the UI faces that every Japanese Windows 10
// and 11 has, for one without it; then the faces that stand in for it
// elsewhere.
QFont pGothic(qreal points, bool bold = false)
{
    QFont font;
    font.setFamilies({u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s,
                      u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The window's own font, for every control without a font of its own. The
// faces that stand in for MS PGothic run a few per cent wider, which would
// cut the last character off the longest captions; narrowed a little they
// fit their labels as they do in MS PGothic.
QFont uiFont()
{
    QFont font = pGothic(9);
    const QString face = QFontInfo(font).family();
    if (face != u"ＭＳ Ｐゴシック"_s && face != u"MS PGothic"_s)
        font.setStretch(96);
    return font;
}

// Text boxes and the combos' edit fields have no length limit of their own
// (Qt's default would cut a loaded value at 32,767 characters).
constexpr int noLengthLimit = std::numeric_limits<int>::max();

template <typename W> W *place(W *widget, const QString &name, int x, int y, int w, int h)
{
    widget->setObjectName(name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A caption beside a control: no border, no background of its own, text in
// the button-text colour, top left like the labels it copies.
QLabel *plainLabel(QWidget *page, const QString &name, const QString &text, int x, int y, int w,
                   int h)
{
    auto *label = place(new QLabel(text, page), name, x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
    label->setPalette(palette);
    return label;
}

QLabel *heading(QWidget *page, const QString &name, const QString &text)
{
    QLabel *label = plainLabel(page, name, text, 8, 8, 281, 25);
    label->setFont(pGothic(12, true));
    return label;
}

QLineEdit *textBox(QWidget *page, const QString &name, int x, int y, int w, int h,
                   const QString &text = {})
{
    auto *box = place(new QLineEdit(page), name, x, y, w, h);
    box->setMaxLength(noLengthLimit);
    box->setText(text);
    return box;
}

// An editable choice: the user picks an entry or types any text, which
// stays as typed. No completer, so typing "windows" never turns into a
// list entry behind the user's back, and nothing typed joins the list.
QComboBox *comboBox(QWidget *page, const QString &name, int x, int y, int w, int h)
{
    auto *combo = place(new QComboBox(page), name, x, y, w, h);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(noLengthLimit);
    return combo;
}

LabelButton *labelButton(QWidget *page, const QString &name, const QString &caption, int x, int y,
                         int w, int h, qreal points = 12)
{
    auto *button = place(new LabelButton(caption, page), name, x, y, w, h);
    button->setFont(pGothic(points));
    return button;
}

QPushButton *commandButton(QWidget *window, const QString &name, const QString &caption, int x)
{
    return plainButton(window, name, caption, QRect(x, 216, 73, 17));
}

// Shows a secondary window in front, also when the user had minimised it.
void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QString codePoints(const QString &character)
{
    QStringList points;
    for (char32_t c : character.toUcs4())
        points << u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    return points.join(u' ');
}

} // namespace

Form1Options Form1Options::native()
{
    return {platform::programFolder(), platform::PathRules::native()};
}

Form1::Form1(const Form1Options &options, QWidget *parent)
    : QWidget(parent), options_(options), navigation_(*this)
{
    buildWindow();
    load();
}

void Form1::buildWindow()
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"TSUZURI(Read Me作れ！このボケナス！！)"_s);
    setWindowFlags(kFixedWindowFlags);
    setWindowIcon(programIcon());
    setFont(uiFont());
    setFixedSize(408, 240);
    // A read-me dropped anywhere on the window opens into it.
    setAcceptDrops(true);

    // The window shows the button face; the pages the window colour.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, windowPalette.color(QPalette::Button));
    setPalette(windowPalette);
    setAutoFillBackground(true);

    auto *banner = place(new QLabel(this), u"Picture1"_s, 0, 0, 113, 201);
    banner->setPixmap(bannerPixmap());

    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, pagePalette.color(QPalette::Base));
    pagePalette.setColor(QPalette::WindowText, pagePalette.color(QPalette::Text));
    for (int i = 0; i < Navigation::pageCount; ++i) {
        // One rectangle for all five, one pixel over the banner's right edge.
        pages_[i] = place(new QWidget(this), u"Picture2_%1"_s.arg(i), 112, 0, 297, 201);
        pages_[i]->setPalette(pagePalette);
        pages_[i]->setAutoFillBackground(true);
        pages_[i]->setVisible(i == 0);
    }
    buildPage0(pages_[0]);
    buildPage1(pages_[1]);
    buildPage2(pages_[2]);
    buildPage3(pages_[3]);
    buildPage4(pages_[4]);

    auto *frame1 = place(new QFrame(this), u"Frame1"_s, -16, 208, 425, 2);
    frame1->setFrameShape(QFrame::HLine);
    frame1->setFrameShadow(QFrame::Sunken);

    command4_ = commandButton(this, u"Command4"_s, u"プレビュー"_s, 0);
    command2_ = commandButton(this, u"Command2"_s, u"前へ"_s, 168);
    command1_ = commandButton(this, u"Command1"_s, Navigation::nextCaption(), 248);
    command3_ = commandButton(this, u"Command3"_s, u"キャンセル"_s, 328);
    command2_->setEnabled(false);
    connect(command1_, &QPushButton::clicked, this, &Form1::command1Click);
    connect(command2_, &QPushButton::clicked, this, &Form1::command2Click);
    connect(command3_, &QPushButton::clicked, this, &Form1::command3Click);
    connect(command4_, &QPushButton::clicked, this, &Form1::command4Click);

    // The section editor's scratch list: it lies below the client area and
    // is never shown.
    list3_ = place(new QListWidget(this), u"List3"_s, 136, 240, 73, 16);
    list3_->hide();

    editor_ = new SectionEditor(list1_, list2_, list3_, this, this);
    using Edit = void (SectionEditor::*)();
    const std::pair<const char *, Edit> edits[] = {
        {"migi", &SectionEditor::migi},         {"hidari", &SectionEditor::hidari},
        {"migimigi", &SectionEditor::migimigi}, {"hidahida", &SectionEditor::hidahida},
        {"tuika", &SectionEditor::tuika},
    };
    for (const auto &edit : edits) {
        auto *button = findChild<LabelButton *>(QLatin1String(edit.first));
        const Edit run = edit.second;
        connect(button, &LabelButton::clicked, editor_, [editor = editor_, run] {
            if (!platform::endRequested())
                (editor->*run)();
        });
    }

    centreOnScreen(this);
}

void Form1::buildPage0(QWidget *page)
{
    heading(page, u"Label1"_s, u"ようこそRead Me Maker 『TSUZURI』へ"_s);
    plainLabel(page, u"Label2"_s, u"このソフトウェアはSetUpWizerd風"_s, 48, 40, 169, 17);
    plainLabel(page, u"Label3"_s, u"Read Me Makerです。"_s, 48, 56, 113, 17);
    plainLabel(page, u"Label4"_s, u"指示に従ってお好みのRead Meが"_s, 48, 80, 185, 17);
    plainLabel(page, u"Label5"_s, u"作成できます。"_s, 48, 96, 169, 17);
    QLabel *label6 = plainLabel(
        page, u"Label6"_s, u"それでは『次へ』ボタンを押すか、下のボタンをクリックしてください。"_s,
        48, 120, 177, 33);
    label6->setWordWrap(true);

    auto *label24 =
        place(new LabelButton(u"テンプレートをロードする"_s, page), u"Label24"_s, 64, 152, 137, 17);
    // Opening a read-me looks like loading a template, in the free corner
    // below it and left of the credit line.
    auto *label33 =
        place(new LabelButton(u"Read Meを読み込む"_s, page), u"Label33"_s, 24, 176, 137, 17);
    for (LabelButton *button : {label24, label33}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, QColor(192, 192, 255));
        button->setPalette(palette);
        button->setAutoFillBackground(true);
    }
    connect(label24, &LabelButton::clicked, this, &Form1::label24Click);
    connect(label33, &LabelButton::clicked, this, &Form1::label33Click);

    plainLabel(page, u"Label7"_s, u"TSUZURI  Qt 6 版"_s, 168, 176, 121, 17);
}

void Form1::buildPage1(QWidget *page)
{
    heading(page, u"Label14"_s, u"タイトル設定１"_s);
    plainLabel(page, u"Label8"_s, u"作成者"_s, 32, 32, 49, 17);
    sakusya_ = textBox(page, u"sakusya"_s, 32, 48, 153, 18);
    plainLabel(page, u"Label13"_s, u"ソフトウェアのタイトル"_s, 48, 72, 113, 17);
    title_ = textBox(page, u"title"_s, 48, 88, 153, 18);
    plainLabel(page, u"Label9"_s, u"バージョン"_s, 64, 112, 65, 17);
    ver_ = textBox(page, u"ver"_s, 72, 128, 153, 18);
    plainLabel(page, u"Label10"_s, u"作成日時"_s, 88, 152, 49, 17);
    nitiji_ = textBox(page, u"nitiji"_s, 88, 168, 153, 18);
}

void Form1::buildPage2(QWidget *page)
{
    heading(page, u"Label16"_s, u"タイトル設定２"_s);
    plainLabel(page, u"Label15"_s, u"動作確認環境"_s, 32, 32, 73, 17);
    combos_[0] = comboBox(page, u"Combo1"_s, 32, 48, 97, 20);
    plainLabel(page, u"Label17"_s, u"必須環境"_s, 152, 32, 57, 17);
    combos_[1] = comboBox(page, u"Combo2"_s, 152, 48, 105, 20);
    plainLabel(page, u"Label12"_s, u"種類"_s, 32, 72, 33, 17);
    combos_[2] = comboBox(page, u"Combo3"_s, 32, 88, 97, 20);
    plainLabel(page, u"Label11"_s, u"転載"_s, 152, 72, 33, 17);
    combos_[3] = comboBox(page, u"Combo4"_s, 152, 88, 105, 20);
    plainLabel(page, u"Label22"_s, u"HOMEPAGHEアドレス"_s, 32, 112, 121, 17);
    hp_ = textBox(page, u"hp"_s, 32, 128, 217, 18, u"http://"_s);
    plainLabel(page, u"Label23"_s, u"Mailアドレス"_s, 32, 152, 73, 17);
    mail_ = textBox(page, u"mail"_s, 32, 168, 217, 18);
}

void Form1::buildPage3(QWidget *page)
{
    heading(page, u"Label19"_s, u"項目の追加"_s);
    plainLabel(page, u"Label20"_s, u"追加できる項目"_s, 32, 32, 81, 17);
    list1_ = place(new QListWidget(page), u"List1"_s, 8, 48, 113, 134);
    plainLabel(page, u"Label18"_s, u"書き込む項目"_s, 184, 32, 81, 17);
    list2_ = place(new QListWidget(page), u"List2"_s, 168, 48, 113, 134);
    for (QListWidget *list : {list1_, list2_}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Every row is one line in the same font; with this a list of tens
        // of thousands of headings lays out in milliseconds, not a quarter
        // of a second after each move.
        list->setUniformItemSizes(true);
    }

    labelButton(page, u"migi"_s, u"→"_s, 128, 56, 33, 17);
    labelButton(page, u"hidari"_s, u"←"_s, 128, 80, 33, 17);
    labelButton(page, u"migimigi"_s, u"→→"_s, 128, 104, 33, 17);
    labelButton(page, u"hidahida"_s, u"←←"_s, 128, 128, 33, 17)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelButton(page, u"tuika"_s, u"追加"_s, 128, 152, 33, 17, 11.25);

    plainLabel(page, u"Label21"_s, u"注：並べたい順番に上から並べてください。"_s, 32, 184, 233, 17);
}

void Form1::buildPage4(QWidget *page)
{
    heading(page, u"Label27"_s, u"その他"_s);
    plainLabel(page, u"Label28"_s, u"カッコの種類"_s, 16, 32, 73, 17);
    combos_[4] = comboBox(page, u"Combo5"_s, 16, 48, 121, 20);
    plainLabel(page, u"Label26"_s, u"線の種類"_s, 152, 32, 57, 17);
    combos_[5] = comboBox(page, u"Combo6"_s, 152, 48, 121, 20);
    plainLabel(page, u"Label32"_s, u"ファイル名"_s, 16, 80, 73, 17);
    combos_[6] = comboBox(page, u"Combo7"_s, 16, 96, 121, 20);
    plainLabel(page, u"Label29"_s, u"保存先"_s, 16, 120, 41, 17);
    hozonsaki_ = textBox(page, u"hozonsaki"_s, 16, 136, 153, 18, options_.rules.defaultDestination);
    auto *label30 = labelButton(page, u"Label30"_s, u"..."_s, 176, 136, 17, 17);
    connect(label30, &LabelButton::clicked, this, &Form1::label30Click);

    check1_ = place(new QCheckBox(u"この設定をテンプレートとして保存"_s, page), u"Check1"_s, 16,
                    160, 193, 17);
    // Buttons fill with the button face; this one stands on the page's colour.
    check1_->setBackgroundRole(QPalette::Window);
    check1_->setAutoFillBackground(true);

    plainLabel(page, u"Label31"_s, u"お疲れ様でした。完了を押すと作成されます。"_s, 64, 184, 233,
               17);
}

void Form1::load()
{
    for (int n = 1; n <= 7; ++n) {
        QComboBox *combo = combos_[n - 1];
        combo->addItems(choiceList(n));
        combo->setCurrentIndex(0);
    }
    list1_->addItems(defaultHeadings());
    list1_->setCurrentRow(-1);
    list1_->clearSelection();
    showBeginnings();
}

settei Form1::gather() const
{
    const auto entries = [](const QListWidget *list) {
        QStringList texts;
        texts.reserve(list->count());
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    };
    settei s;
    s.sakusya = sakusya_->text();
    s.title = title_->text();
    s.ver = ver_->text();
    s.nitiji = nitiji_->text();
    s.Combo1 = combos_[0]->currentText();
    s.Combo2 = combos_[1]->currentText();
    s.Combo3 = combos_[2]->currentText();
    s.Combo4 = combos_[3]->currentText();
    s.hp = hp_->text();
    s.mail = mail_->text();
    s.List1 = entries(list1_);
    s.List2 = entries(list2_);
    s.Combo5 = combos_[4]->currentText();
    s.Combo6 = combos_[5]->currentText();
    s.Combo7 = combos_[6]->currentText();
    s.hozonsaki = hozonsaki_->text();
    s.Check1 = check1_->isChecked();
    return s;
}

void Form1::apply(const settei &s)
{
    sakusya_->setText(s.sakusya);
    title_->setText(s.title);
    ver_->setText(s.ver);
    nitiji_->setText(s.nitiji);
    combos_[0]->setEditText(s.Combo1);
    combos_[1]->setEditText(s.Combo2);
    combos_[2]->setEditText(s.Combo3);
    combos_[3]->setEditText(s.Combo4);
    hp_->setText(s.hp);
    mail_->setText(s.mail);
    combos_[5]->setEditText(s.Combo6);
    hozonsaki_->setText(s.hozonsaki);
    for (auto [list, entries] : {std::pair{list1_, &s.List1}, std::pair{list2_, &s.List2}}) {
        list->clear();
        list->addItems(*entries);
    }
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
    settei s = gather();
    const platform::FileResult result = tmpyomi(name, options_.programFolder, s);
    if (result)
        apply(s);
    return result;
}

platform::FileResult Form1::loadReadme(const QString &path)
{
    settei s = gather();
    const platform::FileResult result = tsuzuri::openReadme(path, options_.rules, s);
    if (result) {
        apply(s);
        combos_[4]->setEditText(s.Combo5);
        combos_[6]->setEditText(s.Combo7);
        showBeginnings();
    }
    return result;
}

void Form1::openReadme(const QString &path)
{
    const platform::FileResult result = loadReadme(path);
    if (!result)
        QMessageBox::warning(
            this, u"TSUZURI"_s,
            u"Read Meを読み込めませんでした。何も変えていません。\n\n"
            u"ファイル: %1\n理由: %2"_s.arg(QDir::toNativeSeparators(result.path), result.reason));
}

QString Form1::droppedReadme(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    return path.endsWith(u".txt"_s, Qt::CaseInsensitive) ? path : QString();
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
            openReadme(path);
    });
}

QString Form1::sakusei(const settei &s)
{
    const QString text = composeReadme(s);
    if (!form3_)
        form3_ = new Form3;
    form3_->setText(text);
    return text;
}

void Form1::setPageVisible(int index, bool visible)
{
    pages_[index]->setVisible(visible);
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
    platform::endProgram();
}

void Form1::command4Click()
{
    if (platform::endRequested())
        return;
    sakusei(gather());
    bringToFront(form3_);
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

void Form1::label33Click()
{
    if (platform::endRequested())
        return;
    // Qt's own dialog, so that its texts are Japanese on every system.
    const QFileInfo destination(hozonsaki_->text());
    QFileDialog dialog(this, u"Read Meを読み込む"_s,
                       destination.isDir() ? destination.absoluteFilePath() : QDir::homePath(),
                       u"テキストファイル (*.txt)"_s);
    dialog.setObjectName(u"readmeDialog"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, u"場所:"_s);
    dialog.setLabelText(QFileDialog::FileName, u"ファイル名:"_s);
    dialog.setLabelText(QFileDialog::FileType, u"ファイルの種類:"_s);
    dialog.setLabelText(QFileDialog::Accept, u"開く"_s);
    dialog.setLabelText(QFileDialog::Reject, u"キャンセル"_s);
    if (dialog.exec() != QDialog::Accepted || platform::endRequested())
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        openReadme(chosen.first());
}

void Form1::label30Click()
{
    if (platform::endRequested())
        return;
    if (!form2_) {
        form2_ = new Form2(hozonsaki_);
        form2_->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringToFront(form2_);
}

bool Form1::finish()
{
    settei s = gather();
    FinishHooks hooks;
    hooks.compose = [this](const settei &record) { return sakusei(record); };
    hooks.confirmUnmappable = [this](const QStringList &characters) {
        return confirmUnmappable(characters);
    };
    hooks.templateRefusal = [](const settei &record) { return templateNameRefusal(record.title); };
    hooks.askExisting = [this](const ExistingReadme &existing) { return askExisting(existing); };
    hooks.saveTemplate = [folder = options_.programFolder](const settei &record) {
        return tmpsaku(record, folder);
    };
    hooks.endProgram = [] { platform::endProgram(); };

    const FinishResult result = kanryou(s, options_.rules, hooks);
    // Finish may have completed the destination with the separator; the
    // field shows it from now on, also when writing failed.
    hozonsaki_->setText(s.hozonsaki);
    if (platform::endRequested())
        return false;

    const QString message = failureMessage(result);
    if (!message.isEmpty())
        QMessageBox::warning(this, u"TSUZURI"_s, message);
    return true;
}

bool Form1::confirmUnmappable(const QStringList &characters)
{
    QMessageBox box(QMessageBox::Question, u"TSUZURI"_s, unmappableQuestion(characters),
                    QMessageBox::NoButton, this);
    box.setObjectName(u"unmappableQuestion"_s);
    QPushButton *write = box.addButton(u"書き込む"_s, QMessageBox::AcceptRole);
    QPushButton *back = box.addButton(u"戻る"_s, QMessageBox::RejectRole);
    write->setObjectName(u"write"_s);
    back->setObjectName(u"back"_s);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    return box.clickedButton() == write;
}

ExistingAnswer Form1::askExisting(const ExistingReadme &existing)
{
    QMessageBox box(QMessageBox::Question, u"TSUZURI"_s, existingQuestion(existing),
                    QMessageBox::NoButton, this);
    box.setObjectName(u"existingQuestion"_s);
    QPushButton *update = nullptr;
    if (existing.updatable) {
        update = box.addButton(u"更新する"_s, QMessageBox::AcceptRole);
        update->setObjectName(u"update"_s);
    }
    QPushButton *replace = box.addButton(u"上書きする"_s, QMessageBox::DestructiveRole);
    QPushButton *back = box.addButton(u"戻る"_s, QMessageBox::RejectRole);
    replace->setObjectName(u"replace"_s);
    back->setObjectName(u"back"_s);
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    if (update && box.clickedButton() == update)
        return ExistingAnswer::Update;
    if (box.clickedButton() == replace)
        return ExistingAnswer::Replace;
    return ExistingAnswer::Back;
}

QString Form1::existingQuestion(const ExistingReadme &existing)
{
    const auto listed = [](const QStringList &headings) {
        QStringList lines;
        for (const QString &h : headings)
            lines << u"　「%1」"_s.arg(h);
        return lines.join(u'\n');
    };
    QString text = u"「%1」はすでにあります。\n\n"_s.arg(QDir::toNativeSeparators(existing.path));
    if (existing.updatable) {
        text += u"更新する: 書いた文章をそのまま残し、ヘッダと見出しを今の設定にします。\n"
                u"上書きする: 今の設定で作り直します。書いた文章は消えます。\n"_s;
        if (!existing.kept.isEmpty())
            text += u"\n「書き込む項目」にない次の見出しは、文章ごと最後に残します:\n"_s +
                    listed(existing.kept) + u'\n';
        if (!existing.dropped.isEmpty())
            text += u"\n「書き込む項目」になく中身が空の次の見出しは、更新で消えます:\n"_s +
                    listed(existing.dropped) + u'\n';
    } else {
        text +=
            u"このファイルは更新できません。%1\n\n"
            u"上書きする: 今の設定で作り直します。今の中身は消えます。\n"_s.arg(existing.whyNot);
    }
    return text + u"\nどうしますか？"_s;
}

QString Form1::unmappableQuestion(const QStringList &characters)
{
    QStringList shown;
    for (const QString &c : characters)
        shown << u"「%1」(%2)"_s.arg(c, codePoints(c));
    return u"次の文字はファイルに書けないため、「?」に置き換わります。\n\n%1\n\n"
           u"このまま書き込みますか？"_s.arg(shown.join(u"\n"_s));
}

QString Form1::failureMessage(const FinishResult &result)
{
    const platform::FileResult &f = result.failure;
    switch (result.status) {
    case FinishResult::Status::ReadmeFailed:
        return u"Read Meを書き込めませんでした。\n\nファイル: %1\n理由: %2"_s.arg(f.path, f.reason);
    case FinishResult::Status::TemplateFailed:
        return u"Read Me (%1) は書き込みましたが、テンプレートを書き込めませんでした。\n\n"
               u"ファイル: %2\n理由: %3"_s.arg(result.writtenReadme, f.path, f.reason);
    case FinishResult::Status::TemplateRefused:
        return u"このタイトルではテンプレートを保存できません。何も書き込んでいません。\n\n"
               u"ファイル: %1\n理由: %2"_s.arg(f.path, f.reason);
    case FinishResult::Status::EmptyDestination:
    case FinishResult::Status::GoneBack:
    case FinishResult::Status::Ended:
        break;
    }
    return {};
}

} // namespace tsuzuri
