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
#include <QValidator>

#include <algorithm>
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

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Each text of the wizard is one line of the read-me, which a line break
// would end early (the rest read back as a line of its own, or the file
// refused). A text pasted with line breaks becomes one line: each run of
// them inside it a space, those at its ends dropped. Everything else stays
// as typed.
class OneLineValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (std::none_of(input.cbegin(), input.cend(), isLineBreak))
            return Acceptable;
        QString line;
        int newPos = 0;
        bool pending = false; // a run of line breaks after some text
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (i == pos)
                newPos = int(line.size());
            const QChar c = input.at(i);
            if (isLineBreak(c)) {
                pending = !line.isEmpty();
                continue;
            }
            if (pending)
                line += u' ';
            pending = false;
            line += c;
        }
        if (pos >= input.size())
            newPos = int(line.size());
        input = line;
        pos = std::min(newPos, int(line.size()));
        return Acceptable;
    }
};

// A list whose frame shows whole at every scale. At a scale that puts the
// frame's bottom line between two pixels (1.5 for the section lists) the
// list area, rounded out to whole pixels, would cover that line; it stops
// one pixel short of it instead.
class FramedList final : public QListWidget
{
public:
    explicit FramedList(QWidget *parent) : QListWidget(parent) { setViewportMargins(0, 0, 0, 1); }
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

} // namespace

QWidget *WizardPage::buildField(QWidget *page, const QString &name, int x, int y, int w, int h)
{
    const SetteiField *field = setteiField(name);
    Q_ASSERT(field);
    QWidget *control = nullptr;
    switch (field->control) {
    case SetteiField::Control::TextBox: {
        QLineEdit *box = textBox(page, name, x, y, w, h);
        box->setValidator(new OneLineValidator(box));
        control = box;
        break;
    }
    case SetteiField::Control::EditableChoice: {
        QComboBox *combo = comboBox(page, name, x, y, w, h);
        combo->setValidator(new OneLineValidator(combo));
        control = combo;
        break;
    }
    case SetteiField::Control::FixedChoice: {
        auto *combo = place(new QComboBox(page), name, x, y, w, h);
        fitComboToEntries(combo);
        control = combo;
        break;
    }
    case SetteiField::Control::List:
        control = place(new FramedList(page), name, x, y, w, h);
        break;
    case SetteiField::Control::CheckBox:
        control = place(new QCheckBox(field->caption, page), name, x, y, w, h);
        break;
    }
    fields_.push_back({field, control});
    return control;
}

bool WizardPage::fills(Filling filling, const SetteiField &field)
{
    switch (filling) {
    case Filling::Startup:
        return true;
    case Filling::Template:
        return field.inTemplate();
    case Filling::Readme:
        return field.fromReadme;
    }
    return false;
}

void WizardPage::fillChoices()
{
    for (const FieldControl &at : fields_) {
        if (at.field->choices == 0)
            continue;
        auto *combo = static_cast<QComboBox *>(at.control);
        combo->addItems(choiceList(at.field->choices));
        combo->setCurrentIndex(0);
    }
}

void WizardPage::gather(settei &s) const
{
    for (const FieldControl &at : fields_) {
        const SetteiField &field = *at.field;
        switch (field.control) {
        case SetteiField::Control::TextBox:
            s.*field.text = static_cast<const QLineEdit *>(at.control)->text();
            break;
        case SetteiField::Control::EditableChoice:
        case SetteiField::Control::FixedChoice:
            s.*field.text = static_cast<const QComboBox *>(at.control)->currentText();
            break;
        case SetteiField::Control::List:
            s.*field.list = entries(static_cast<const QListWidget *>(at.control));
            break;
        case SetteiField::Control::CheckBox:
            s.*field.flag = static_cast<const QCheckBox *>(at.control)->isChecked();
            break;
        }
    }
}

void WizardPage::apply(const settei &s, Filling filling)
{
    for (const FieldControl &at : fields_) {
        const SetteiField &field = *at.field;
        if (!fills(filling, field))
            continue;
        switch (field.control) {
        case SetteiField::Control::TextBox:
            static_cast<QLineEdit *>(at.control)->setText(s.*field.text);
            break;
        case SetteiField::Control::EditableChoice:
            // Any text, an entry or not, as if typed.
            static_cast<QComboBox *>(at.control)->setEditText(s.*field.text);
            break;
        case SetteiField::Control::FixedChoice: {
            // A text that is no entry changes nothing.
            auto *combo = static_cast<QComboBox *>(at.control);
            const int index = combo->findText(s.*field.text, Qt::MatchExactly);
            if (index >= 0)
                combo->setCurrentIndex(index);
            break;
        }
        case SetteiField::Control::List: {
            auto *list = static_cast<QListWidget *>(at.control);
            list->clear();
            list->addItems(s.*field.list);
            break;
        }
        case SetteiField::Control::CheckBox:
            static_cast<QCheckBox *>(at.control)->setChecked(s.*field.flag);
            break;
        }
    }
}

WelcomePage::WelcomePage(QWidget *page)
{
    heading(page, u"Label1"_s, u"ようこそRead Me Maker 『TSUZURI』へ"_s);
    plainLabel(page, u"Label2"_s, u"このソフトウェアはSetUpWizerd風"_s, 48, 40, 169, 17);
    plainLabel(page, u"Label3"_s, u"Read Me Makerです。"_s, 48, 56, 113, 17);
    plainLabel(page, u"Label4"_s, u"指示に従ってお好みのRead Meが"_s, 48, 80, 185, 17);
    plainLabel(page, u"Label5"_s, u"作成できます。"_s, 48, 96, 169, 17);
    QLabel *label6 = plainLabel(page, u"Label6"_s, QString(), 48, 120, 177, 33);
    label6->setWordWrap(true);
    // Broken between phrases for the font this system draws it in.
    const QFontMetrics metrics = label6->fontMetrics();
    label6->setText(wrapAtPhrases(
        u"それでは『次へ』ボタンを押すか、下のボタンをクリックしてください。"_s,
        [&metrics](const QString &line) { return metrics.horizontalAdvance(line); },
        label6->contentsRect().width()));

    // Three ways to fill the wizard from something at hand, as one block of
    // label buttons of one size: loading a template and reading a project
    // side by side, opening a read-me below them left of the credit line,
    // the left edges in one line and the right column ending where the
    // credit line ends. Tab goes through them in reading order.
    label24_ =
        place(new LabelButton(u"テンプレートをロードする"_s, page), u"Label24"_s, 8, 152, 137, 17);
    label36_ = place(new LabelButton(u"プロジェクトから読み込む"_s, page), u"Label36"_s, 152, 152,
                     137, 17);
    label33_ = place(new LabelButton(u"Read Meを読み込む"_s, page), u"Label33"_s, 8, 176, 137, 17);
    for (LabelButton *button : {label24_, label36_, label33_}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, QColor(192, 192, 255));
        button->setPalette(palette);
        button->setAutoFillBackground(true);
    }

    label7_ = plainLabel(page, u"Label7"_s, u"TSUZURI  Qt 6 版"_s, 168, 176, 121, 17);
    label35_ = plainLabel(page, u"Label35"_s, QString(), 168, 176, 121, 17);
    label35_->hide();
    // A read-me taken up offers, at the end of the line that points to the
    // buttons below, to untick the lines taken as headings or facts: they
    // are a guess.
    label37_ = place(new LabelButton(u"行を選ぶ…"_s, page), u"Label37"_s, 232, 120, 65, 17);
    QPalette palette = label37_->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 255));
    label37_->setPalette(palette);
    label37_->setAutoFillBackground(true);
    label37_->setToolTip(u"取り込んだ見出しと項目の行から、取り込まない行を選びます"_s);
    label37_->hide();
}

void WelcomePage::showOpened(const QString &path, const QString &takenUp)
{
    // The file's name is what the user looks for: the short word before it
    // stays whole, the name gives way in its middle when it is long.
    const QString name = QFileInfo(path).fileName();
    const QString before = takenUp.isEmpty() ? u"読込済: "_s : u"取込済: "_s;
    const QString said = before + name;
    const int room =
        label35_->contentsRect().width() - label35_->fontMetrics().horizontalAdvance(before);
    label35_->setText(before + label35_->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    label35_->setToolTip(u"読み込んだRead Me: %1"_s.arg(QDir::toNativeSeparators(path)) + takenUp);
    label35_->setAccessibleName(said);
    label7_->hide();
    label35_->show();
    label37_->setVisible(!takenUp.isEmpty());
}

TitleSettings1Page::TitleSettings1Page(QWidget *page)
{
    heading(page, u"Label14"_s, u"タイトル設定１"_s);
    fieldLabel(page, u"Label8"_s, u"sakusya"_s, 32, 32, 49, 17);
    addField(page, u"sakusya"_s, 32, 48, 153, 18);
    fieldLabel(page, u"Label13"_s, u"title"_s, 48, 72, 113, 17);
    addField(page, u"title"_s, 48, 88, 153, 18);
    fieldLabel(page, u"Label9"_s, u"ver"_s, 64, 112, 65, 17);
    addField(page, u"ver"_s, 72, 128, 153, 18);
    fieldLabel(page, u"Label10"_s, u"nitiji"_s, 88, 152, 49, 17);
    addField(page, u"nitiji"_s, 88, 168, 153, 18);
}

TitleSettings2Page::TitleSettings2Page(QWidget *page)
{
    heading(page, u"Label16"_s, u"タイトル設定２"_s);
    fieldLabel(page, u"Label15"_s, u"Combo1"_s, 32, 32, 73, 17);
    addField(page, u"Combo1"_s, 32, 48, 97, 20);
    fieldLabel(page, u"Label17"_s, u"Combo2"_s, 152, 32, 57, 17);
    addField(page, u"Combo2"_s, 152, 48, 105, 20);
    fieldLabel(page, u"Label12"_s, u"Combo3"_s, 32, 72, 33, 17);
    addField(page, u"Combo3"_s, 32, 88, 97, 20);
    fieldLabel(page, u"Label11"_s, u"Combo4"_s, 152, 72, 33, 17);
    addField(page, u"Combo4"_s, 152, 88, 105, 20);
    fieldLabel(page, u"Label22"_s, u"hp"_s, 32, 112, 121, 17);
    addField(page, u"hp"_s, 32, 128, 217, 18);
    fieldLabel(page, u"Label23"_s, u"mail"_s, 32, 152, 73, 17);
    addField(page, u"mail"_s, 32, 168, 217, 18);
}

SectionsPage::SectionsPage(QWidget *page) : page_(page)
{
    heading(page, u"Label19"_s, u"項目の追加"_s);
    fieldLabel(page, u"Label20"_s, u"List1"_s, 32, 32, 81, 17);
    list1_ = addField<QListWidget>(page, u"List1"_s, 8, 48, 113, 134);
    fieldLabel(page, u"Label18"_s, u"List2"_s, 184, 32, 81, 17);
    list2_ = addField<QListWidget>(page, u"List2"_s, 168, 48, 113, 134);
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

OtherSettingsPage::OtherSettingsPage(QWidget *page, const OpenedReadme &opened) : opened_(opened)
{
    heading(page, u"Label27"_s, u"その他"_s);
    fieldLabel(page, u"Label28"_s, u"Combo5"_s, 16, 32, 73, 17);
    auto *combo5 = addField<QComboBox>(page, u"Combo5"_s, 16, 48, 121, 20);
    fieldLabel(page, u"Label26"_s, u"Combo6"_s, 152, 32, 57, 17);
    auto *combo6 = addField<QComboBox>(page, u"Combo6"_s, 152, 48, 121, 20);
    fieldLabel(page, u"Label32"_s, u"Combo7"_s, 16, 80, 73, 17);
    combo7_ = addField<QComboBox>(page, u"Combo7"_s, 16, 96, 121, 20);
    // The format stands beside the file name, under the ruling line: a
    // choice among fixed entries, which the user cannot type.
    fieldLabel(page, u"Label34"_s, u"Combo8"_s, 152, 80, 57, 17);
    combo8_ = addField<QComboBox>(page, u"Combo8"_s, 152, 96, 121, 20);
    // Only the user's own choice renames the file: a format set by opening
    // a read-me comes with that file's name.
    QObject::connect(combo8_, &QComboBox::currentTextChanged, combo8_, [this](const QString &now) {
        previousFormat_ = format_;
        format_ = now;
    });
    // A format without brackets and ruling (Markdown) leaves the two
    // choices without effect while it is chosen (templates still keep them).
    QObject::connect(combo8_, &QComboBox::currentTextChanged, combo8_,
                     [combo5, combo6](const QString &combo8) {
                         const bool drawn = readmeFormat(combo8).drawsBracketsAndRuling();
                         combo5->setEnabled(drawn);
                         combo6->setEnabled(drawn);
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
    hozonsaki_ = addField<QLineEdit>(page, u"hozonsaki"_s, 16, 136, 153, 18);
    label30_ = labelButton(page, u"Label30"_s, u"..."_s, 176, 136, 17, 17);

    auto *check1 = addField<QCheckBox>(page, u"Check1"_s, 16, 160, 193, 17);
    // Buttons fill with the button face; this one stands on the page's colour.
    check1->setBackgroundRole(QPalette::Window);
    check1->setAutoFillBackground(true);

    plainLabel(page, u"Label31"_s, u"お疲れ様でした。完了を押すと作成されます。"_s, 64, 184, 233,
               17);
}

void OtherSettingsPage::apply(const settei &s, Filling filling)
{
    WizardPage::apply(s, filling);
    // A format that comes with a file is no change from another one.
    if (fills(filling, *setteiField(u"Combo8")))
        previousFormat_ = format_ = combo8_->currentText();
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
