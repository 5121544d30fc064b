// The read-me reader and the update on arbitrary bytes: whatever the reader
// accepts, the update keeps every line the author wrote, reads back, and
// gives the same bytes when run again; a skeleton made from the same
// settings updates to exactly what Finish writes.
#include "document/composer.h"
#include "document/readmefile.h"
#include "fuzzcheck.h"
#include "platform/cp932.h"

#include <QHash>

#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

QHash<QByteArray, int> lineCounts(const QByteArray &bytes)
{
    QHash<QByteArray, int> counts;
    const QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        ++counts[line];
    }
    return counts;
}

// Every non-empty line before the first heading and under the headings of
// @p old stands in @p updated at least as often.
bool keepsEveryLine(const ReadmeDocument &old, const QByteArray &updated)
{
    QHash<QByteArray, int> wanted;
    for (const QByteArray &line : old.preamble)
        ++wanted[line];
    for (const ReadmeSection &section : old.sections) {
        for (const QByteArray &line : section.body)
            ++wanted[line];
    }
    wanted.remove(QByteArray());
    const QHash<QByteArray, int> found = lineCounts(updated);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (found.value(it.key()) < it.value())
            return false;
    }
    return true;
}

// The settings of one who opened the file, took out every third heading,
// put the rest in reverse order and added two.
settei settingsFor(const ReadmeDocument &doc)
{
    settei s = startupSettei(platform::PathRules::posix(u"/home/user"_s));
    QString *const fields[10] = {&s.title,  &s.sakusya, &s.ver,    &s.nitiji, &s.Combo1,
                                 &s.Combo2, &s.Combo3,  &s.Combo4, &s.hp,     &s.mail};
    for (int i = 0; i < 10; ++i)
        *fields[i] = doc.values.at(i);
    s.ver += u".1"_s;
    s.Combo5 = doc.combo5;
    s.List2.clear();
    for (qsizetype i = doc.sections.size() - 1; i >= 0; --i) {
        if (i % 3 != 2)
            s.List2.append(doc.sections.at(i).heading);
    }
    s.List2.append(u"VerUp履歴"_s);
    if (!doc.sections.isEmpty())
        s.List2.append(doc.sections.first().heading);
    return s;
}

QString asWritten932(const QString &text)
{
    return platform::decodeCp932(platform::encodeCp932(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ReadmeDocument doc;
    doc.ruling = u"\uE000untouched"_s;
    ReadmeLayoutError error;
    if (!parseReadme(bytes, doc, &error)) {
        FUZZ_CHECK(doc.ruling == u"\uE000untouched"_s && doc.values.isEmpty() &&
                       doc.sections.isEmpty() && doc.preamble.isEmpty(),
                   "a refused file leaves the document as it was");
        FUZZ_CHECK(error.line >= 1 && error.line <= 12, "the layout stops within the header");
        FUZZ_CHECK(!error.reason.isEmpty(), "a refusal says why");
        return 0;
    }
    FUZZ_CHECK(doc.values.size() == 10, "ten header values");
    FUZZ_CHECK(doc.encoding == detectReadmeEncoding(bytes), "the encoding is the bytes'");

    const settei s = settingsFor(doc);
    const QByteArray updated = updateReadme(doc, s);
    FUZZ_CHECK(keepsEveryLine(doc, updated), "an update keeps every line the author wrote");
    FUZZ_CHECK(updated.endsWith("\r\n\r\n"), "an update ends as Finish ends a read-me");
    FUZZ_CHECK(!updated.contains("\r\r") && updated.count('\n') == updated.count("\r\n"),
               "every line end is CR LF");

    ReadmeDocument again;
    FUZZ_CHECK(parseReadme(updated, again), "an update reads back");
    FUZZ_CHECK(again.encoding == doc.encoding, "an update keeps the file's encoding");
    FUZZ_CHECK(again.preamble == doc.preamble, "the lines before the first heading stay");
    FUZZ_CHECK(updateReadme(again, s) == updated, "updating again changes nothing");

    // In other brackets, too, nothing the author wrote is lost.
    settei other = s;
    const QStringList styles = choiceList(5);
    other.Combo5 = styles.value((styles.indexOf(doc.combo5) + 2) % (styles.size() + 1));
    FUZZ_CHECK(keepsEveryLine(doc, updateReadme(doc, other)),
               "an update in other brackets keeps every line");

    // A skeleton Finish makes from these settings reads back to them and
    // updates to itself.
    const QByteArray skeleton = platform::encodeCp932(composeReadme(s)) + "\r\n";
    ReadmeDocument fresh;
    FUZZ_CHECK(parseReadme(skeleton, fresh), "a skeleton reads back");
    FUZZ_CHECK(fresh.encoding == ReadmeEncoding::Cp932, "a skeleton is code page 932");
    const QString *const fields[10] = {&s.title,  &s.sakusya, &s.ver,    &s.nitiji, &s.Combo1,
                                       &s.Combo2, &s.Combo3,  &s.Combo4, &s.hp,     &s.mail};
    for (int i = 0; i < 10; ++i)
        FUZZ_CHECK(fresh.values.at(i) == asWritten932(*fields[i]), "a skeleton's values read back");
    FUZZ_CHECK(fresh.sections.size() == s.List2.size(), "a skeleton's headings read back");
    for (qsizetype i = 0; i < s.List2.size(); ++i)
        FUZZ_CHECK(fresh.sections.at(i).heading == asWritten932(s.List2.at(i)),
                   "a skeleton's headings read back in order");
    FUZZ_CHECK(updateReadme(fresh, s) == skeleton, "an untouched skeleton updates to itself");
    return 0;
}
