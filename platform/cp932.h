#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tsuzuri::platform {

/// Converts text to code page 932 (Shift_JIS as Windows extends it) with the
/// system's own converter. The JIS forms U+301C, U+2016, U+2212, U+00A2,
/// U+00A3, U+00AC and U+2014 are written as the code page 932 characters they
/// are (81 60, 81 61, 81 7C, 81 91, 81 92, 81 CA, 81 5C), which read back as
/// Windows' code points for them. Any other character that code page 932 cannot hold is
/// written as "?" (0x3F), as Windows writes it; when @p unmappable is given it
/// receives each such character once, in the order of first occurrence (a
/// surrogate pair counts as one character, a lone surrogate as one).
QByteArray encodeCp932(QStringView text, QStringList *unmappable = nullptr);

/// The characters of @p text that code page 932 cannot hold, each once, in
/// the order of first occurrence. Empty when the text encodes losslessly.
QStringList unmappableCp932(QStringView text);

/// Converts code page 932 bytes to text. Invalid or cut-short byte sequences
/// become U+FFFD; every input ends in a result.
QString decodeCp932(QByteArrayView bytes);

} // namespace tsuzuri::platform
