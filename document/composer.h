#pragma once

#include "document/settei.h"

#include <QString>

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

/// The bracket pair for a Combo5 text: the pair of the first choice that
/// equals the whole text exactly, or no brackets for any other text.
BracketPair bracketPair(const QString &combo5);

/// The read-me text for @p s: the ruling line, ten header rows, the ruling
/// line again, then each List2 heading followed by two empty lines. Every
/// line ends in CR LF; there are 12 + 3 × List2.size() lines.
QString composeReadme(const settei &s);

} // namespace tsuzuri
