#include "document/composer.h"

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

const QString crlf = u"\r\n"_s;

} // namespace

BracketPair bracketPair(const QString &combo5)
{
    // Each choice is "opening, space, closing"; only an exact match counts.
    for (const QString &choice : choiceList(5)) {
        if (combo5 == choice)
            return {choice.left(1), choice.right(1)};
    }
    return {};
}

QString composeReadme(const settei &s)
{
    const BracketPair b = bracketPair(s.Combo5);
    const QString ruling = s.Combo6.repeated(4) + crlf;

    // Each label is twelve columns wide in code page 932, so the values of
    // the ten rows line up in a fixed-width font.
    const std::pair<QString, const QString *> rows[] = {
        {u"  ソフト名  "_s, &s.title},   {u"   作成者   "_s, &s.sakusya},
        {u" バージョン "_s, &s.ver},     {u"  作成日時  "_s, &s.nitiji},
        {u"動作確認環境"_s, &s.Combo1},  {u"  必須環境  "_s, &s.Combo2},
        {u"    種類    "_s, &s.Combo3},  {u"    転載    "_s, &s.Combo4},
        {u"  HOMEPAGE  "_s, &s.hp},      {u"    MAIL    "_s, &s.mail},
    };

    // Reserve the whole text first: a long List2 must not regrow the string.
    const qsizetype decoration = 2 + b.opening.size() + b.closing.size();
    qsizetype size = 2 * ruling.size();
    for (const auto &row : rows)
        size += decoration + row.first.size() + row.second->size() + crlf.size();
    for (const QString &heading : s.List2)
        size += decoration + heading.size() + 3 * crlf.size();

    QString text;
    text.reserve(size);
    text += ruling;
    for (const auto &row : rows) {
        text += u' ';
        text += b.opening;
        text += row.first;
        text += b.closing;
        text += u' ';
        text += *row.second;
        text += crlf;
    }
    text += ruling;
    for (const QString &heading : s.List2) {
        text += u' ';
        text += b.opening;
        text += heading;
        text += b.closing;
        text += u' ';
        text += crlf;
        text += crlf;
        text += crlf;
    }
    return text;
}

} // namespace tsuzuri
