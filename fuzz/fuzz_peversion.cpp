// The version resource reader on arbitrary bytes, taken both as a whole PE
// image (readVersionResource, readVersionInfo) and as the VS_VERSIONINFO
// structure itself (parseVersionInfo), so that the fuzzer reaches the
// structure's lengths and keys without first finding its way through the
// headers. libFuzzer's buffer is exactly the input's size, and the reader is
// handed it without a copy, so a read one byte past the input is reported.
#include "fuzzcheck.h"
#include "project/peversion.h"
#include "project/programsource.h"
#include "project/projectsources.h"

#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tsuzuri::project;

namespace {

bool holdsNul(const QString &s)
{
    return s.contains(QChar(0));
}

void checkInfo(const VersionInfo &info)
{
    for (const VersionStrings &block : info.blocks) {
        FUZZ_CHECK(!holdsNul(block.block), "a block's key ends at its NUL");
        for (const auto &[key, value] : block.values) {
            FUZZ_CHECK(!holdsNul(key), "a string's key ends at its NUL");
            FUZZ_CHECK(!holdsNul(value), "a value is cut at its first NUL");
        }
    }
    for (const QString *v : {&info.fixedFileVersion, &info.fixedProductVersion}) {
        FUZZ_CHECK(v->isEmpty() || v->split(u'.').size() == 4,
                   "a fixed version is empty or four numbers");
    }
}

// The facts a program gives the command line: each one line and not empty,
// in the record's order, the author from the copyright notice only where
// the program names no company, and never a second notice's mark in it.
void checkFacts(const VersionResource &resource)
{
    const SourceReading r = programFacts(resource, u"/p/app.exe"_s);
    QStringList fields;
    for (const ProjectFact &f : r.facts) {
        FUZZ_CHECK(!f.value.isEmpty() && f.value == factValue(f.value),
                   "a program's fact is one line, trimmed, not empty");
        FUZZ_CHECK(f.source == SourceKind::Exe && f.line == 0 && f.file == u"/p/app.exe"_s,
                   "a program's fact names the program");
        fields << f.field;
        if (f.item == u"LegalCopyright")
            FUZZ_CHECK(factValue(resource.companyName).isEmpty(),
                       "the copyright's holder only where no company is named");
    }
    const QStringList order{u"title"_s, u"sakusya"_s, u"ver"_s};
    qsizetype at = 0;
    for (const QString &field : fields) {
        const qsizetype i = order.indexOf(field, at);
        FUZZ_CHECK(i >= 0, "a program's facts come once each, in the record's order");
        at = i + 1;
    }
    const QString holder = copyrightHolder(resource.legalCopyright);
    FUZZ_CHECK(!holder.contains(u'©') && !holder.contains(u"(c)"_s, Qt::CaseInsensitive),
               "a holder holds no copyright mark");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // The input as a notice too, so that the holder's reading meets any text.
    const QString notice = QString::fromUtf8(bytes.left(256));
    const QString holder = copyrightHolder(notice);
    FUZZ_CHECK(holder.isEmpty() || (notice.contains(u'©') || notice.contains(u'Ⓒ') ||
                                    notice.contains(u"(c)"_s, Qt::CaseInsensitive) ||
                                    notice.contains(u"cop"_s, Qt::CaseInsensitive)),
               "a holder only behind a copyright mark");

    QString why;
    const auto structure = parseVersionInfo(bytes, &why);
    if (structure)
        checkInfo(*structure);
    else
        FUZZ_CHECK(!why.isEmpty(), "a malformed structure says why");

    QString infoWhy;
    const auto info = readVersionInfo(bytes, &infoWhy);
    QString resourceWhy;
    const auto resource = readVersionResource(bytes, &resourceWhy);
    if (!info) {
        FUZZ_CHECK(!infoWhy.isEmpty(), "a malformed image says why");
        FUZZ_CHECK(!resource && resourceWhy == infoWhy, "both readers refuse an image alike");
        return 0;
    }
    checkInfo(*info);
    if (info->blocks.isEmpty() && info->fixedFileVersion.isEmpty()) {
        FUZZ_CHECK(!resource && !resourceWhy.isEmpty(), "a resource with no value is none");
        return 0;
    }
    FUZZ_CHECK(resource.has_value(), "a resource with a value is read");
    const qsizetype chosen = preferredBlock(info->blockNames());
    FUZZ_CHECK((chosen < 0) == info->blocks.isEmpty(), "a block is chosen where there is one");
    FUZZ_CHECK(resource->block == (chosen < 0 ? QString() : info->blocks[chosen].block),
               "the strings come from the preferred block");
    FUZZ_CHECK(resource->fixedFileVersion == info->fixedFileVersion,
               "the fixed file version is the image's");
    checkFacts(*resource);
    const QString version = resourceVersion(*resource);
    FUZZ_CHECK(version.isEmpty() || version == resource->productVersion.trimmed() ||
                   version == resource->fileVersion.trimmed() ||
                   version == resource->fixedFileVersion,
               "the version is one of the three");
    return 0;
}
