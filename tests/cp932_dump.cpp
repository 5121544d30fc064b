// Writes what this system's code page 932 converter does with every character
// of the Basic Multilingual Plane and every one- and two-byte sequence, one
// line each, so that the Windows converter (under wine) and glibc's can be
// compared line by line (cp932_differential.sh).
//   cp932_dump FILE
#include "platform/cp932.h"

#include <QFile>
#include <QTextStream>

using namespace tsuzuri::platform;

namespace {

QString hex(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString units(const QString &text)
{
    QStringList out;
    for (QChar c : text)
        out << QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return out.isEmpty() ? QStringLiteral("-") : out.join(u' ');
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        fprintf(stderr, "usage: cp932_dump FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fprintf(stderr, "cp932_dump: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    // Encoding: U+XXXX, the bytes, and whether it was reported as unmappable.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString text = QString(QChar(char16_t(u)));
        QStringList lost;
        const QByteArray bytes = encodeCp932(text, &lost);
        out << "E " << units(text) << ' ' << hex(bytes) << (lost.isEmpty() ? "" : " lost") << '\n';
    }
    // Decoding: one byte, then every pair of bytes.
    for (int b = 0; b <= 0xFF; ++b) {
        const QByteArray bytes(1, char(b));
        out << "D " << hex(bytes) << ' ' << units(decodeCp932(bytes)) << '\n';
    }
    for (int lead = 0; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            QByteArray bytes;
            bytes.append(char(lead)).append(char(trail));
            out << "D " << hex(bytes) << ' ' << units(decodeCp932(bytes)) << '\n';
        }
    }
    out.flush();
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
