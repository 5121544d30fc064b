// The read-me composer on arbitrary records. Values hold no CR or LF: every
// field comes from a single-line text box, a combo box or a template value,
// and none of them can carry a line break.
#include "document/textlayout.h"
#include "fuzzcheck.h"
#include "platform/cp932.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

const QString crlf = u"\r\n"_s;

QString takeText(FuzzedDataProvider &in)
{
    // Characters the composer itself writes are the likeliest to confuse a
    // check, so they come up often beside plain ASCII and any UTF-16 unit.
    static const char16_t special[] = {u' ', u'【', u'】', u'＜', u'＞', u'≪',
                                       u'≫', u'☆',  u'-',  u'ー', u'\t', 0xFFFD};
    const int length = in.ConsumeIntegralInRange(0, 24);
    QString text;
    for (int i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
            text += QChar(in.ConsumeIntegralInRange<char16_t>(0x20, 0x7E));
            break;
        case 1:
            text += QChar(in.ConsumeIntegral<char16_t>());
            break;
        default:
            text += QChar(special[in.ConsumeIntegralInRange<size_t>(0, std::size(special) - 1)]);
        }
    }
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

QString takeCombo5(FuzzedDataProvider &in)
{
    const QStringList &choices = choiceList(5);
    const int pick = in.ConsumeIntegralInRange(0, 6);
    if (pick < choices.size())
        return choices[pick];
    if (pick == 4) // one of the choices without its inner space: no brackets
        return QString(choices[in.ConsumeIntegralInRange<int>(0, choices.size() - 1)]).remove(u' ');
    return takeText(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    settei s = startupSettei(platform::PathRules::windows());
    for (const HeaderRow &row : headerRows())
        s.*row.field = takeText(in);
    s.Combo5 = takeCombo5(in);
    s.Combo6 = takeText(in);
    const int headings = in.ConsumeIntegralInRange(0, 40);
    s.List2.clear();
    for (int i = 0; i < headings; ++i)
        s.List2.append(takeText(in));

    const QString text = composeReadme(s);

    // Every line ends in CR LF, and no other CR or LF occurs.
    FUZZ_CHECK(text.endsWith(crlf), "the text ends in CR LF");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == u'\n', "CR is followed by LF");
        if (text[i] == u'\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == u'\r', "LF follows CR");
    }
    QStringList lines = text.split(crlf);
    lines.removeLast();
    FUZZ_CHECK(lines.size() == headerLineCount + 3 * s.List2.size(),
               "the header's lines plus 3 per heading");

    FUZZ_CHECK(lines[0] == s.Combo6.repeated(4) && lines[headerLineCount - 1] == lines[0],
               "both ruling lines are Combo6 four times");

    const bool bracketed = choiceList(5).contains(s.Combo5);
    const QString opening = bracketed ? s.Combo5.left(1) : QString();
    const QString closing = bracketed ? s.Combo5.right(1) : QString();
    FUZZ_CHECK(bracketPair(s.Combo5) == (BracketPair{opening, closing}),
               "brackets only for an exact choice");

    // Each header row holds its value unchanged after a decoration of 18
    // columns with brackets, 14 without, so the values line up.
    for (int row = 0; row < headerRowCount; ++row) {
        const QString &line = lines[1 + row];
        const QString &value = s.*headerRows()[size_t(row)].field;
        FUZZ_CHECK(line.endsWith(value), "a header row ends in its value");
        const QString head = line.chopped(value.size());
        FUZZ_CHECK(head.startsWith(u' ' + opening) && head.endsWith(closing + u' '),
                   "a header row is decorated with the brackets");
        FUZZ_CHECK(platform::encodeCp932(head).size() == (bracketed ? 18 : 14),
                   "values start at column 18 (14 without brackets)");
    }
    for (qsizetype i = 0; i < s.List2.size(); ++i) {
        const qsizetype at = headerLineCount + 3 * i;
        FUZZ_CHECK(lines[at] == u' ' + opening + s.List2[i] + closing + u' ',
                   "a heading line is the bracketed heading between spaces");
        FUZZ_CHECK(lines[at + 1].isEmpty() && lines[at + 2].isEmpty(),
                   "two empty lines follow each heading");
    }

    // The composer keeps no state and reads neither List1, Combo7,
    // hozonsaki nor Check1.
    settei other = s;
    other.List1 = s.List2;
    other.Combo7 = s.title;
    other.hozonsaki = s.mail;
    other.Check1 = !s.Check1;
    FUZZ_CHECK(composeReadme(other) == text, "unread fields do not change the text");
    return 0;
}
