// The version resource reader on arbitrary bytes, taken both as a whole PE
// image (readVersionResource, readVersionInfo) and as the VS_VERSIONINFO
// structure itself (parseVersionInfo), so that the fuzzer reaches the
// structure's lengths and keys without first finding its way through the
// headers. libFuzzer's buffer is exactly the input's size, and the reader is
// handed it without a copy, so a read one byte past the input is reported.
#include "fuzzcheck.h"
#include "project/peversion.h"

#include <cstdint>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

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
    const QString version = resourceVersion(*resource);
    FUZZ_CHECK(version.isEmpty() || version == resource->productVersion.trimmed() ||
                   version == resource->fileVersion.trimmed() ||
                   version == resource->fixedFileVersion,
               "the version is one of the three");
    return 0;
}
