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
         u"Windows 2000のみ"_s, u"Windows 10以降"_s, u"Windows 11以降"_s},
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

const std::array<QString settei::*, 12> &templateSingleValues()
{
    static constexpr std::array<QString settei::*, 12> fields = {
        &settei::title,  &settei::sakusya, &settei::ver,    &settei::nitiji,
        &settei::Combo1, &settei::Combo2,  &settei::Combo3, &settei::Combo4,
        &settei::hp,     &settei::mail,    &settei::Combo6, &settei::hozonsaki,
    };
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
