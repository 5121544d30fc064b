#pragma once

// The aligned text layout (textlayout.h) as read-me formats, in its two
// encodings.

#include "document/readmetypes.h"

namespace tsuzuri {

/// "Shift_JIS (.txt)": code page 932, CR LF, no byte-order mark; Finish adds
/// one CR LF after the text. Characters code page 932 cannot hold become "?".
const ReadmeFormat &shiftJisTextFormat();

/// "UTF-8 (.txt)": the same text line for line, in UTF-8 behind a byte-order
/// mark (so that every Windows editor reads it right), CR LF. Nothing is lost.
const ReadmeFormat &utf8TextFormat();

} // namespace tsuzuri
