#include "ui/wizardpages.h"

#include "document/readmeformat.h"
#include "platform/programend.h"
#include "ui/combowidth.h"
#include "ui/labelbutton.h"
#include "ui/sectioneditor.h"
#include "ui/windowsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

QStringList entries(const QListWidget *list)
{
    QStringList texts;
    texts.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The entry that has the keyboard focus gets a solid frame in the text
// colour: the style's own mark is a faint dotted line that some styles draw
// only after a Tab, too faint to find the keyboard by.
class FocusFrameDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// The label over the control of @p field, with the field's caption: the
// questions name the field by the same words (setteiFields()).
QLabel *fieldLabel(QWidget *page, const QString &name, const QString &field, int x, int y, int w,
                   int h)
{
    const SetteiField *known = setteiField(field);
    Q_ASSERT(known);
    return plainLabel(page, name, known ? known->caption : field, x, y, w, h);
}

void fill(QComboBox *combo, int comboNumber)
{
    combo->addItems(choiceList(comboNumber));
    combo->setCurrentIndex(0);
}

} // namespace

WelcomePage::WelcomePage(QWidget *page)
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

    label24_ =
        place(new LabelButton(u"テンプレートをロードする"_s, page), u"Label24"_s, 64, 152, 137, 17);
    // Opening a read-me looks like loading a template, in the free corner
    // below it and left of the credit line.
    label33_ = place(new LabelButton(u"Read Meを読み込む"_s, page), u"Label33"_s, 24, 176, 137, 17);
    for (LabelButton *button : {label24_, label33_}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, QColor(192, 192, 255));
        button->setPalette(palette);
        button->setAutoFillBackground(true);
    }

    label7_ = plainLabel(page, u"Label7"_s, u"TSUZURI  Qt 6 版"_s, 168, 176, 121, 17);
    label35_ = plainLabel(page, u"Label35"_s, QString(), 168, 176, 121, 17);
    label35_->hide();
}

void WelcomePage::showOpened(const QString &path)
{
    // The file's name is what the user looks for: the short word before it
    // stays whole, the name gives way in its middle when it is long.
    const QString name = QFileInfo(path).fileName();
    const QString before = u"読込済: "_s;
    const QString said = before + name;
    const int room =
        label35_->contentsRect().width() - label35_->fontMetrics().horizontalAdvance(before);
    label35_->setText(before + label35_->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    label35_->setToolTip(u"読み込んだRead Me: %1"_s.arg(QDir::toNativeSeparators(path)));
    label35_->setAccessibleName(said);
    label7_->hide();
    label35_->show();
}

TitleSettings1Page::TitleSettings1Page(QWidget *page)
{
    heading(page, u"Label14"_s, u"タイトル設定１"_s);
    fieldLabel(page, u"Label8"_s, u"sakusya"_s, 32, 32, 49, 17);
    sakusya_ = textBox(page, u"sakusya"_s, 32, 48, 153, 18);
    fieldLabel(page, u"Label13"_s, u"title"_s, 48, 72, 113, 17);
    title_ = textBox(page, u"title"_s, 48, 88, 153, 18);
    fieldLabel(page, u"Label9"_s, u"ver"_s, 64, 112, 65, 17);
    ver_ = textBox(page, u"ver"_s, 72, 128, 153, 18);
    fieldLabel(page, u"Label10"_s, u"nitiji"_s, 88, 152, 49, 17);
    nitiji_ = textBox(page, u"nitiji"_s, 88, 168, 153, 18);
}

void TitleSettings1Page::gather(settei &s) const
{
    s.sakusya = sakusya_->text();
    s.title = title_->text();
    s.ver = ver_->text();
    s.nitiji = nitiji_->text();
}

void TitleSettings1Page::apply(const settei &s, Filling)
{
    sakusya_->setText(s.sakusya);
    title_->setText(s.title);
    ver_->setText(s.ver);
    nitiji_->setText(s.nitiji);
}

TitleSettings2Page::TitleSettings2Page(QWidget *page)
{
    heading(page, u"Label16"_s, u"タイトル設定２"_s);
    fieldLabel(page, u"Label15"_s, u"Combo1"_s, 32, 32, 73, 17);
    combos_[0] = comboBox(page, u"Combo1"_s, 32, 48, 97, 20);
    fieldLabel(page, u"Label17"_s, u"Combo2"_s, 152, 32, 57, 17);
    combos_[1] = comboBox(page, u"Combo2"_s, 152, 48, 105, 20);
    fieldLabel(page, u"Label12"_s, u"Combo3"_s, 32, 72, 33, 17);
    combos_[2] = comboBox(page, u"Combo3"_s, 32, 88, 97, 20);
    fieldLabel(page, u"Label11"_s, u"Combo4"_s, 152, 72, 33, 17);
    combos_[3] = comboBox(page, u"Combo4"_s, 152, 88, 105, 20);
    fieldLabel(page, u"Label22"_s, u"hp"_s, 32, 112, 121, 17);
    hp_ = textBox(page, u"hp"_s, 32, 128, 217, 18, u"http://"_s);
    fieldLabel(page, u"Label23"_s, u"mail"_s, 32, 152, 73, 17);
    mail_ = textBox(page, u"mail"_s, 32, 168, 217, 18);
}

void TitleSettings2Page::fillChoices()
{
    for (int n = 1; n <= 4; ++n)
        fill(combos_[n - 1], n);
}

void TitleSettings2Page::gather(settei &s) const
{
    s.Combo1 = combos_[0]->currentText();
    s.Combo2 = combos_[1]->currentText();
    s.Combo3 = combos_[2]->currentText();
    s.Combo4 = combos_[3]->currentText();
    s.hp = hp_->text();
    s.mail = mail_->text();
}

void TitleSettings2Page::apply(const settei &s, Filling)
{
    combos_[0]->setEditText(s.Combo1);
    combos_[1]->setEditText(s.Combo2);
    combos_[2]->setEditText(s.Combo3);
    combos_[3]->setEditText(s.Combo4);
    hp_->setText(s.hp);
    mail_->setText(s.mail);
}

SectionsPage::SectionsPage(QWidget *page) : page_(page)
{
    heading(page, u"Label19"_s, u"項目の追加"_s);
    fieldLabel(page, u"Label20"_s, u"List1"_s, 32, 32, 81, 17);
    list1_ = place(new QListWidget(page), u"List1"_s, 8, 48, 113, 134);
    fieldLabel(page, u"Label18"_s, u"List2"_s, 184, 32, 81, 17);
    list2_ = place(new QListWidget(page), u"List2"_s, 168, 48, 113, 134);
    for (QListWidget *list : {list1_, list2_}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Every row is one line in the same font; with this a list of tens
        // of thousands of headings lays out in milliseconds, not a quarter
        // of a second after each move.
        list->setUniformItemSizes(true);
        list->setItemDelegate(new FocusFrameDelegate(list));
    }
    list2_->setToolTip(u"ドラッグするか、Ctrl+↑とCtrl+↓で並べ替えられます。"_s);

    labelButton(page, u"migi"_s, u"→"_s, 128, 56, 33, 17);
    labelButton(page, u"hidari"_s, u"←"_s, 128, 80, 33, 17);
    labelButton(page, u"migimigi"_s, u"→→"_s, 128, 104, 33, 17);
    labelButton(page, u"hidahida"_s, u"←←"_s, 128, 128, 33, 17)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelButton(page, u"tuika"_s, u"追加"_s, 128, 152, 33, 17, 11.25);
    // Tab goes across the page as it reads: the buttons stand between the
    // two lists.
    QWidget *previous = list1_;
    for (const char *name : {"migi", "hidari", "migimigi", "hidahida", "tuika"}) {
        QWidget *button = page->findChild<QWidget *>(QLatin1String(name));
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    QWidget::setTabOrder(previous, list2_);

    plainLabel(page, u"Label21"_s, u"注：並べたい順番に上から並べてください。"_s, 32, 184, 233, 17);
}

void SectionsPage::fillChoices()
{
    list1_->addItems(defaultHeadings());
    list1_->setCurrentRow(-1);
    list1_->clearSelection();
}

void SectionsPage::gather(settei &s) const
{
    s.List1 = entries(list1_);
    s.List2 = entries(list2_);
}

void SectionsPage::apply(const settei &s, Filling)
{
    for (auto [list, texts] : {std::pair{list1_, &s.List1}, std::pair{list2_, &s.List2}}) {
        list->clear();
        list->addItems(*texts);
    }
}

void SectionsPage::connectEditor(SectionEditor *editor)
{
    using Edit = void (SectionEditor::*)();
    const std::pair<const char *, Edit> edits[] = {
        {"migi", &SectionEditor::migi},         {"hidari", &SectionEditor::hidari},
        {"migimigi", &SectionEditor::migimigi}, {"hidahida", &SectionEditor::hidahida},
        {"tuika", &SectionEditor::tuika},
    };
    for (const auto &edit : edits) {
        auto *button = page_->findChild<LabelButton *>(QLatin1String(edit.first));
        const Edit run = edit.second;
        QObject::connect(button, &LabelButton::clicked, editor, [editor, run] {
            if (!platform::endRequested())
                (editor->*run)();
        });
    }
}

OtherSettingsPage::OtherSettingsPage(QWidget *page, const QString &defaultDestination)
{
    heading(page, u"Label27"_s, u"その他"_s);
    fieldLabel(page, u"Label28"_s, u"Combo5"_s, 16, 32, 73, 17);
    combo5_ = comboBox(page, u"Combo5"_s, 16, 48, 121, 20);
    fieldLabel(page, u"Label26"_s, u"Combo6"_s, 152, 32, 57, 17);
    combo6_ = comboBox(page, u"Combo6"_s, 152, 48, 121, 20);
    fieldLabel(page, u"Label32"_s, u"Combo7"_s, 16, 80, 73, 17);
    combo7_ = comboBox(page, u"Combo7"_s, 16, 96, 121, 20);
    // The format stands beside the file name, under the ruling line: a
    // choice among fixed entries, which the user cannot type.
    fieldLabel(page, u"Label34"_s, u"Combo8"_s, 152, 80, 57, 17);
    combo8_ = place(new QComboBox(page), u"Combo8"_s, 152, 96, 121, 20);
    fitComboToEntries(combo8_);
    // Only the user's own choice renames the file: a format set by opening
    // a read-me comes with that file's name.
    QObject::connect(combo8_, &QComboBox::currentTextChanged, combo8_, [this](const QString &now) {
        previousFormat_ = format_;
        format_ = now;
    });
    QObject::connect(combo8_, &QComboBox::activated, combo8_, [this] {
        // Choosing the shown entry again repeats the last change, which
        // leaves the name as that change left it.
        const QString name = fileNameForFormat(
            combo7_->currentText(), readmeFormat(previousFormat_), readmeFormat(format_), opened_);
        if (name != combo7_->currentText())
            combo7_->setEditText(name);
    });
    fieldLabel(page, u"Label29"_s, u"hozonsaki"_s, 16, 120, 41, 17);
    hozonsaki_ = textBox(page, u"hozonsaki"_s, 16, 136, 153, 18, defaultDestination);
    label30_ = labelButton(page, u"Label30"_s, u"..."_s, 176, 136, 17, 17);

    check1_ = place(new QCheckBox(u"この設定をテンプレートとして保存"_s, page), u"Check1"_s, 16,
                    160, 193, 17);
    // Buttons fill with the button face; this one stands on the page's colour.
    check1_->setBackgroundRole(QPalette::Window);
    check1_->setAutoFillBackground(true);

    plainLabel(page, u"Label31"_s, u"お疲れ様でした。完了を押すと作成されます。"_s, 64, 184, 233,
               17);
}

void OtherSettingsPage::fillChoices()
{
    fill(combo5_, 5);
    fill(combo6_, 6);
    fill(combo7_, 7);
    fill(combo8_, 8);
    previousFormat_ = format_ = combo8_->currentText();
    // A Markdown read-me has no brackets and no ruling line: the two
    // choices change nothing in it while it is chosen (templates still
    // keep them).
    const auto decorate = [this](const QString &combo8) {
        const bool markdown = readmeFormat(combo8).extension() == u".md"_s;
        combo5_->setEnabled(!markdown);
        combo6_->setEnabled(!markdown);
    };
    QObject::connect(combo8_, &QComboBox::currentTextChanged, combo8_, decorate);
    decorate(combo8_->currentText());
}

void OtherSettingsPage::gather(settei &s) const
{
    s.Combo5 = combo5_->currentText();
    s.Combo6 = combo6_->currentText();
    s.Combo7 = combo7_->currentText();
    s.Combo8 = combo8_->currentText();
    s.hozonsaki = hozonsaki_->text();
    s.Check1 = check1_->isChecked();
}

void OtherSettingsPage::apply(const settei &s, Filling filling)
{
    combo6_->setEditText(s.Combo6);
    hozonsaki_->setText(s.hozonsaki);
    if (filling == Filling::Readme) {
        combo5_->setEditText(s.Combo5);
        combo7_->setEditText(s.Combo7);
        setFormat(s.Combo8);
        opened_ = s.opened;
    }
}

void OtherSettingsPage::setFormat(const QString &combo8)
{
    const int index = combo8_->findText(combo8, Qt::MatchExactly);
    if (index >= 0)
        combo8_->setCurrentIndex(index);
    // A format that comes with a file is no change from another one.
    previousFormat_ = format_ = combo8_->currentText();
}

} // namespace tsuzuri
