#include "document/settei.h"

#include "document/readmeformat.h"

using namespace Qt::StringLiterals;

namespace tsuzuri {

bool settei::operator==(const settei &o) const
{
    return sakusya == o.sakusya && title == o.title && ver == o.ver && nitiji == o.nitiji &&
           Combo1 == o.Combo1 && Combo2 == o.Combo2 && Combo3 == o.Combo3 && Combo4 == o.Combo4 &&
           hp == o.hp && mail == o.mail && List1 == o.List1 && List2 == o.List2 &&
           Combo5 == o.Combo5 && Combo6 == o.Combo6 && Combo7 == o.Combo7 && Combo8 == o.Combo8 &&
           hozonsaki == o.hozonsaki && Check1 == o.Check1 && opened == o.opened;
}

const QStringList &choiceList(int comboNumber)
{
    // Written with escapes where a look-alike character would be easy to
    // type by mistake: the brackets, the full-width hyphen and the middle dot.
    static const QStringList lists[7] = {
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
    };
    static const QStringList none;
    if (comboNumber == 8) {
        static const QStringList formats = [] {
            QStringList names;
            for (const ReadmeFormat *format : readmeFormats())
                names.append(format->name());
            return names;
        }();
        return formats;
    }
    if (comboNumber < 1 || comboNumber > 7)
        return none;
    return lists[comboNumber - 1];
}

const std::vector<SetteiField> &setteiFields()
{
    using S = settei;
    static const std::vector<SetteiField> fields = {
        // name, caption, text, list, inReadme, templateLine
        {u"sakusya"_s, u"作成者"_s, &S::sakusya, nullptr, true, 2},
        {u"title"_s, u"ソフトウェアのタイトル"_s, &S::title, nullptr, true, 1},
        {u"ver"_s, u"バージョン"_s, &S::ver, nullptr, true, 3},
        {u"nitiji"_s, u"作成日時"_s, &S::nitiji, nullptr, true, 4},
        {u"Combo1"_s, u"動作確認環境"_s, &S::Combo1, nullptr, true, 5},
        {u"Combo2"_s, u"必須環境"_s, &S::Combo2, nullptr, true, 6},
        {u"Combo3"_s, u"種類"_s, &S::Combo3, nullptr, true, 7},
        {u"Combo4"_s, u"転載"_s, &S::Combo4, nullptr, true, 8},
        {u"hp"_s, u"HOMEPAGHEアドレス"_s, &S::hp, nullptr, true, 9},
        {u"mail"_s, u"Mailアドレス"_s, &S::mail, nullptr, true, 10},
        {u"List1"_s, u"追加できる項目"_s, nullptr, &S::List1, false, 0},
        {u"List2"_s, u"書き込む項目"_s, nullptr, &S::List2, true, 0},
        {u"Combo5"_s, u"カッコの種類"_s, &S::Combo5, nullptr, false, 0},
        {u"Combo6"_s, u"線の種類"_s, &S::Combo6, nullptr, true, 11},
        {u"Combo7"_s, u"ファイル名"_s, &S::Combo7, nullptr, false, 0},
        {u"Combo8"_s, u"形式"_s, &S::Combo8, nullptr, false, 0},
        {u"hozonsaki"_s, u"保存先"_s, &S::hozonsaki, nullptr, false, 12},
    };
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
    s.Combo1 = choiceList(1).first();
    s.Combo2 = choiceList(2).first();
    s.Combo3 = choiceList(3).first();
    s.Combo4 = choiceList(4).first();
    s.hp = QStringLiteral("http://");
    s.List1 = defaultHeadings();
    s.Combo5 = choiceList(5).first();
    s.Combo6 = choiceList(6).first();
    s.Combo7 = choiceList(7).first();
    s.Combo8 = choiceList(8).first();
    s.hozonsaki = rules.defaultDestination;
    return s;
}

} // namespace tsuzuri
