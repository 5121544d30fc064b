#include "document/settei.h"

using namespace Qt::StringLiterals;

namespace tsuzuri {

bool settei::operator==(const settei &o) const
{
    // Through the table, so that a field added to it takes part at once:
    // a field left out here would make a changed record look unchanged.
    for (const SetteiField &field : setteiFields()) {
        if (field.text && this->*field.text != o.*field.text)
            return false;
        if (field.list && this->*field.list != o.*field.list)
            return false;
        if (field.flag && this->*field.flag != o.*field.flag)
            return false;
    }
    // The one member that no control edits.
    return opened == o.opened;
}

const QStringList &choiceList(int comboNumber)
{
    // Written with escapes where a look-alike character would be easy to
    // type by mistake: the brackets, the full-width hyphen and the middle dot.
    static const QStringList lists[8] = {
        // Today's systems come after the original entries, so that the
        // first entry, the start-up value, stays what it always was.
        {u"Windows NT"_s, u"Windows 95"_s, u"Windows 98"_s, u"Windows Me"_s, u"Windows 2000"_s,
         u"Mac OS"_s, u"Windows 10"_s, u"Windows 11"_s, u"macOS"_s, u"Linux"_s},
        {u"Windows NT以降"_s, u"Windows 95以降"_s, u"Windows 98以降"_s, u"Windows Me以降"_s,
         u"Windows 2000のみ"_s, u"Windows 10以降"_s, u"Windows 11以降"_s, u"macOS"_s, u"Linux"_s},
        {u"フリーウェア"_s, u"シェアウェア"_s, u"メールウェア"_s, u"リンクウェア"_s, u"体験版"_s},
        {u"事前に連絡"_s, u"事後に連絡"_s, u"自由"_s, u"不可"_s},
        {u"\u3010 \u3011"_s, u"\uFF1C \uFF1E"_s, u"\u226A \u226B"_s, u"\u2606 \u2606"_s},
        {QString(17, u'-'), QString(9, QChar(0xFF0D)), QString(17, u'*'),
         QString(16, QChar(0x30FB)), u"_/"_s.repeated(9)},
        {u"Read Me"_s, u"リードミー"_s, u"りーどみー"_s, u"れあどめ"_s, u"りどみ"_s, u"Read め"_s,
         u"りーど Me"_s, u"はじめに"_s, u"読め！"_s, u"README"_s},
        // The read-me formats by name, each one unit of document/ that takes
        // its name from here; readmeFormats() lists them in this order.
        {u"Shift_JIS (.txt)"_s, u"UTF-8 (.txt)"_s, u"Markdown (.md)"_s},
    };
    static const QStringList none;
    if (comboNumber < 1 || comboNumber > 8)
        return none;
    return lists[comboNumber - 1];
}

namespace {

using Control = SetteiField::Control;

SetteiField textField(const QString &name, const QString &caption, Control control, int choices,
                      QString settei::*text, bool inReadme, int templateLine)
{
    SetteiField field;
    field.name = name;
    field.caption = caption;
    field.control = control;
    field.choices = choices;
    field.text = text;
    field.inReadme = inReadme;
    field.templateLine = templateLine;
    field.fromReadme = true;
    return field;
}

// A field the read-me's header shows, in row @p row under @p label, and
// that the command line sets by @p key.
SetteiField fact(SetteiField field, int row, const QString &label, const QString &key)
{
    field.headerRow = row;
    field.headerLabel = label;
    field.key = key;
    return field;
}

SetteiField listField(const QString &name, const QString &caption, QStringList settei::*list,
                      bool inReadme)
{
    SetteiField field;
    field.name = name;
    field.caption = caption;
    field.control = Control::List;
    field.list = list;
    field.inReadme = inReadme;
    field.fromReadme = true;
    return field;
}

} // namespace

const std::vector<SetteiField> &setteiFields()
{
    using S = settei;
    static const std::vector<SetteiField> fields = [] {
        const Control box = Control::TextBox;
        const Control editable = Control::EditableChoice;
        std::vector<SetteiField> table = {
            // The facts of the read-me's header: name, caption, control, choice
            // list, member, inReadme, templateLine; then the header's row, its
            // label and the command line's key.
            fact(textField(u"sakusya"_s, u"作成者"_s, box, 0, &S::sakusya, true, 2), //
                 2, u"   作成者   "_s, u"author"_s),
            fact(textField(u"title"_s, u"ソフトウェアのタイトル"_s, box, 0, &S::title, true, 1), 1,
                 u"  ソフト名  "_s, u"title"_s),
            fact(textField(u"ver"_s, u"バージョン"_s, box, 0, &S::ver, true, 3), //
                 3, u" バージョン "_s, u"version"_s),
            fact(textField(u"nitiji"_s, u"作成日時"_s, box, 0, &S::nitiji, true, 4), //
                 4, u"  作成日時  "_s, u"date"_s),
            fact(textField(u"Combo1"_s, u"動作確認環境"_s, editable, 1, &S::Combo1, true, 5), //
                 5, u"動作確認環境"_s, u"tested"_s),
            fact(textField(u"Combo2"_s, u"必須環境"_s, editable, 2, &S::Combo2, true, 6), //
                 6, u"  必須環境  "_s, u"requires"_s),
            fact(textField(u"Combo3"_s, u"種類"_s, editable, 3, &S::Combo3, true, 7), //
                 7, u"    種類    "_s, u"kind"_s),
            fact(textField(u"Combo4"_s, u"転載"_s, editable, 4, &S::Combo4, true, 8), //
                 8, u"    転載    "_s, u"reprint"_s),
            fact(textField(u"hp"_s, u"HOMEPAGHEアドレス"_s, box, 0, &S::hp, true, 9), //
                 9, u"  HOMEPAGE  "_s, u"homepage"_s),
            fact(textField(u"mail"_s, u"Mailアドレス"_s, box, 0, &S::mail, true, 10), //
                 10, u"    MAIL    "_s, u"mail"_s),
            // The others. The lists: name, caption, member, inReadme.
            listField(u"List1"_s, u"追加できる項目"_s, &S::List1, false),
            listField(u"List2"_s, u"書き込む項目"_s, &S::List2, true),
            // name, caption, control, choice list, member, inReadme, templateLine
            textField(u"Combo5"_s, u"カッコの種類"_s, editable, 5, &S::Combo5, false, 0),
            textField(u"Combo6"_s, u"線の種類"_s, editable, 6, &S::Combo6, true, 11),
            textField(u"Combo7"_s, u"ファイル名"_s, editable, 7, &S::Combo7, false, 0),
            textField(u"Combo8"_s, u"形式"_s, Control::FixedChoice, 8, &S::Combo8, false, 0),
            textField(u"hozonsaki"_s, u"保存先"_s, box, 0, &S::hozonsaki, false, 12),
        };
        // A decision of this Finish: no file holds it, and opening a
        // read-me leaves it as it is.
        SetteiField check1;
        check1.name = u"Check1"_s;
        check1.caption = u"この設定をテンプレートとして保存"_s;
        check1.control = Control::CheckBox;
        check1.flag = &S::Check1;
        table.push_back(check1);
        return table;
    }();
    return fields;
}

const SetteiField *setteiField(QStringView name)
{
    for (const SetteiField &field : setteiFields()) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

const std::array<QString settei::*, 12> &templateSingleValues()
{
    static const std::array<QString settei::*, 12> fields = [] {
        std::array<QString settei::*, 12> lines = {};
        for (const SetteiField &field : setteiFields()) {
            if (field.templateLine > 0)
                lines.at(size_t(field.templateLine - 1)) = field.text;
        }
        return lines;
    }();
    return fields;
}

const QStringList &defaultHeadings()
{
    // The fifth heading is half-width katakana with an ASCII slash.
    static const QStringList headings = {
        u"はじめに"_s,
        u"フォルダの中身"_s,
        u"ソフト紹介"_s,
        u"ソフトの説明"_s,
        u"\uFF72\uFF9D\uFF7D\uFF84\uFF70\uFF99/\uFF71\uFF9D\uFF72\uFF9D\uFF7D\uFF84\uFF70\uFF99"_s,
        u"注意事項"_s,
        u"謝辞"_s,
        u"VerUp履歴"_s,
    };
    return headings;
}

settei startupSettei(const platform::PathRules &rules)
{
    settei s;
    // Each combo box starts at the first entry of its choice list.
    for (const SetteiField &field : setteiFields()) {
        if (field.choices > 0)
            s.*field.text = choiceList(field.choices).first();
    }
    s.hp = QStringLiteral("http://");
    s.List1 = defaultHeadings();
    s.hozonsaki = rules.defaultDestination;
    return s;
}

} // namespace tsuzuri
