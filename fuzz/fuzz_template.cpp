// The template reader on arbitrary bytes, through parseTemplate, the parser
// that tmpyomi runs on a file's contents.
#include "fuzzcheck.h"
#include "platform/cp932.h"
#include "template/templatefile.h"

#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// A record no template can produce by accident: any field a failed read
// touched would show.
settei before()
{
    settei s;
    int n = 0;
    for (const SetteiField &field : setteiFields()) {
        if (field.text)
            s.*field.text = u"\uE000before %1"_s.arg(++n);
    }
    s.List1 = {u"\uE000list1"_s};
    s.List2 = {u"\uE000list2"_s, QString()};
    s.Check1 = true;
    return s;
}

QList<QString *> values(settei &s)
{
    QList<QString *> v;
    for (QString settei::*field : templateSingleValues())
        v.append(&(s.*field));
    for (QString &e : s.List1)
        v.append(&e);
    for (QString &e : s.List2)
        v.append(&e);
    return v;
}

// A value whose text changes the file's structure when written unchanged:
// the format has no escapes.
bool breaksStructure(const QString &v)
{
    return v.contains(u'"') || v.contains(u'\r') || v.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const settei old = before();
    settei record = old;
    QString reason;
    if (!parseTemplate(bytes, record, &reason)) {
        FUZZ_CHECK(record == old, "a failed read leaves the record as it was");
        FUZZ_CHECK(!reason.isEmpty(), "a failed read says why");
        return 0;
    }
    FUZZ_CHECK(record.Combo5 == old.Combo5 && record.Combo7 == old.Combo7 &&
                   record.Check1 == old.Check1,
               "Combo5, Combo7 and Check1 are never read from a template");
    FUZZ_CHECK(!record.List1.contains(u"999"_s), "999 always ends List1");

    for (QString *v : values(record)) {
        if (breaksStructure(*v))
            return 0;
    }

    // Written back, everything is quoted, so what the reader accepted reads
    // again to the same record, up to what code page 932 cannot hold (a
    // broken byte sequence read as U+FFFD is written as "?").
    settei expected = record;
    for (QString *v : values(expected))
        *v = platform::decodeCp932(platform::encodeCp932(*v));
    const QByteArray written = templateBytes(record);
    FUZZ_CHECK(written.count("\r\n") == 13 + record.List1.size() + record.List2.size(),
               "13 lines plus one per list entry");
    settei again = old;
    FUZZ_CHECK(parseTemplate(written, again), "a written template reads again");
    FUZZ_CHECK(again == expected, "a written template reads back to the same record");
    FUZZ_CHECK(templateBytes(again) == written, "writing is stable after one round");
    return 0;
}
