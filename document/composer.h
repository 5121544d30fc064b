#pragma once

#include "document/settei.h"

#include <QString>

#include <array>

namespace tsuzuri {

/// The opening and closing strings that decorate labels and headings.
struct BracketPair
{
    QString opening;
    QString closing;
    bool operator==(const BracketPair &o) const
    {
        return opening == o.opening && closing == o.closing;
    }
};

/// One row of the read-me's header: its label and the field it shows. Each
/// label is twelve columns wide in code page 932 (a full-width character
/// takes two), so the values of all ten rows line up in a fixed-width font.
struct HeaderRow
{
    QString label;
    QString settei::*field;
};

/// The ten header rows in the order they are written.
const std::array<HeaderRow, 10> &headerRows();

/// The bracket pair for a Combo5 text: the pair of the first choice that
/// equals the whole text exactly, or no brackets for any other text.
BracketPair bracketPair(const QString &combo5);

/// The text of the ruling line (without its line end): the ruling of the
/// read-me opened into @p s while Combo6 is as opening left it, otherwise
/// Combo6 four times in a row.
QString rulingLine(const settei &s);

/// The read-me text for @p s: the ruling line (rulingLine()), ten header rows, the ruling
/// line again, then each List2 heading followed by two empty lines. Every
/// line ends in CR LF; there are 12 + 3 × List2.size() lines.
QString composeReadme(const settei &s);

} // namespace tsuzuri
