#include "project/peversion.h"

#include <QtEndian>

#include <algorithm>

namespace tsuzuri::project {

using namespace Qt::StringLiterals;

namespace {

// Offsets are held as 64-bit numbers, so that an offset and a length read
// from the file, each up to 32 bits, add up without overflow.
using Offset = qint64;

// Every read goes through these: a range that is not whole inside the bytes
// is refused before anything is read.
bool within(QByteArrayView d, Offset at, Offset length)
{
    return at >= 0 && length >= 0 && at <= d.size() && length <= d.size() - at;
}

quint16 u16(QByteArrayView d, Offset at)
{
    return qFromLittleEndian<quint16>(d.data() + at);
}

quint32 u32(QByteArrayView d, Offset at)
{
    return qFromLittleEndian<quint32>(d.data() + at);
}

Offset align4(Offset at)
{
    return (at + 3) & ~Offset(3);
}

template <typename T> std::optional<T> failure(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

QString truncatedImage(const QString &what)
{
    return u"Windowsのプログラムとして読めません（%1がファイルの途中で切れています）"_s.arg(what);
}

QString brokenResources(const QString &what)
{
    return u"リソースが壊れています（%1）"_s.arg(what);
}

QString brokenVersion(const QString &what)
{
    return u"バージョン情報が壊れています（%1）"_s.arg(what);
}

// --- The PE image: headers and sections ---------------------------------

struct Section
{
    quint32 virtualAddress = 0;
    Offset rawOffset = 0;
    // The bytes of the section that the file holds and the loader maps: its
    // raw data, no further than the file's end and, when the linker gave one,
    // than its size in memory.
    Offset length = 0;
};

struct PeImage
{
    quint32 resourceRva = 0;
    quint32 resourceSize = 0;
    QList<Section> sections;

    // Where [rva, rva + length) stands in the file when one section holds it
    // whole, and that section's end; nullopt when none does.
    std::optional<std::pair<Offset, Offset>> map(quint32 rva, Offset length) const
    {
        for (const Section &s : sections) {
            const Offset into = Offset(rva) - s.virtualAddress;
            if (into >= 0 && into < s.length && length <= s.length - into)
                return std::pair(s.rawOffset + into, s.rawOffset + s.length);
        }
        return std::nullopt;
    }
};

constexpr quint16 pe32Magic = 0x10b;
constexpr quint16 pe32PlusMagic = 0x20b;
constexpr quint32 resourceDirectory = 2;

std::optional<PeImage> readHeaders(QByteArrayView d, QString *why)
{
    // The DOS header: "MZ", and at 0x3c where the PE header starts.
    if (!within(d, 0, 0x40))
        return failure<PeImage>(why, truncatedImage(u"DOSヘッダー"_s));
    if (d[0] != 'M' || d[1] != 'Z')
        return failure<PeImage>(why,
                                u"Windowsのプログラムではありません（先頭に MZ がありません）"_s);
    const Offset pe = u32(d, 0x3c);
    if (!within(d, pe, 4))
        return failure<PeImage>(why, truncatedImage(u"PEヘッダー"_s));
    if (QByteArrayView(d.data() + pe, 4) != QByteArrayView("PE\0\0", 4))
        return failure<PeImage>(why,
                                u"Windowsのプログラムではありません（PE の署名がありません）"_s);

    // The COFF header, then the optional header of its given size.
    const Offset coff = pe + 4;
    if (!within(d, coff, 20))
        return failure<PeImage>(why, truncatedImage(u"COFFヘッダー"_s));
    const quint16 sectionCount = u16(d, coff + 2);
    const quint16 optionalSize = u16(d, coff + 16);
    const Offset optional = coff + 20;
    if (optionalSize < 2 || !within(d, optional, optionalSize))
        return failure<PeImage>(why, truncatedImage(u"オプションヘッダー"_s));

    // PE32 and PE32+ differ in the width of the fields before the data
    // directories, so the directories start at a different place.
    const quint16 magic = u16(d, optional);
    Offset directories = 0;
    if (magic == pe32Magic)
        directories = 96;
    else if (magic == pe32PlusMagic)
        directories = 112;
    else
        return failure<PeImage>(
            why,
            u"Windowsのプログラムとして読めません（オプションヘッダーの種類 0x%1 を知りません）"_s
                .arg(magic, 0, 16));

    PeImage image;
    const Offset resourceEntry = directories + 8 * resourceDirectory;
    if (resourceEntry + 8 <= optionalSize &&
        u32(d, optional + directories - 4) > resourceDirectory) {
        image.resourceRva = u32(d, optional + resourceEntry);
        image.resourceSize = u32(d, optional + resourceEntry + 4);
    }
    if (image.resourceRva == 0 || image.resourceSize == 0)
        return failure<PeImage>(why, u"リソースがありません（バージョン情報もありません）"_s);

    const Offset table = optional + optionalSize;
    if (!within(d, table, Offset(sectionCount) * 40))
        return failure<PeImage>(why, truncatedImage(u"セクション表"_s));
    for (Offset i = 0; i < sectionCount; ++i) {
        const Offset at = table + i * 40;
        Section s;
        const quint32 virtualSize = u32(d, at + 8);
        s.virtualAddress = u32(d, at + 12);
        const Offset rawSize = u32(d, at + 16);
        s.rawOffset = u32(d, at + 20);
        if (s.rawOffset >= d.size())
            continue;
        s.length = std::min(rawSize, d.size() - s.rawOffset);
        if (virtualSize != 0)
            s.length = std::min(s.length, Offset(virtualSize));
        image.sections.append(s);
    }
    return image;
}

// --- The resource tree ---------------------------------------------------

constexpr quint32 highBit = 0x80000000;
constexpr quint32 rtVersion = 16;

struct DirectoryEntry
{
    quint32 name = 0;
    quint32 target = 0;

    bool isDirectory() const { return target & highBit; }
    Offset offset() const { return target & ~highBit; }
};

// The resource section as the tree's offsets count: from the resource
// directory's start to the end of the section holding it.
struct ResourceTree
{
    QByteArrayView d;
    Offset start = 0;
    Offset end = 0;

    // The entries of the directory at @p offset (from the tree's start), or
    // nullopt when it or its entries go past the section.
    std::optional<QList<DirectoryEntry>> entries(Offset offset, QString *why) const
    {
        const Offset at = start + offset;
        if (at + 16 > end)
            return failure<QList<DirectoryEntry>>(
                why, brokenResources(u"ディレクトリがセクションの外を指しています"_s));
        // Named entries, then those with a number; both counts are 16 bits,
        // and the entries have to fit in the section before any is read.
        const Offset count = Offset(u16(d, at + 12)) + u16(d, at + 14);
        if (at + 16 + 8 * count > end)
            return failure<QList<DirectoryEntry>>(
                why, brokenResources(u"ディレクトリの項目がセクションの外に続いています"_s));
        QList<DirectoryEntry> list;
        list.reserve(count);
        for (Offset i = 0; i < count; ++i)
            list.append({u32(d, at + 16 + 8 * i), u32(d, at + 20 + 8 * i)});
        return list;
    }
};

// The bytes of the RT_VERSION resource. The tree has three levels (type,
// name, language) and the walk takes exactly three steps, so a directory
// that points at itself or back up the tree ends as a malformed entry at the
// third step, never as a loop.
std::optional<QByteArrayView> versionResourceBytes(QByteArrayView d, const PeImage &image,
                                                   QString *why)
{
    const auto section = image.map(image.resourceRva, 16);
    if (!section)
        return failure<QByteArrayView>(
            why, brokenResources(u"リソースの位置がどのセクションにもありません"_s));
    const ResourceTree tree{d, section->first, section->second};

    const auto types = tree.entries(0, why);
    if (!types)
        return std::nullopt;
    const auto version = std::find_if(types->cbegin(), types->cend(),
                                      [](const DirectoryEntry &e) { return e.name == rtVersion; });
    if (version == types->cend())
        return failure<QByteArrayView>(why, u"バージョン情報がありません"_s);

    // The first name, then its first language: a program carries one
    // version resource, rarely in more than one language.
    DirectoryEntry entry = *version;
    for (const QString &level : {u"名前"_s, u"言語"_s}) {
        if (!entry.isDirectory())
            return failure<QByteArrayView>(
                why, brokenResources(u"バージョン情報の%1の段がありません"_s.arg(level)));
        const auto list = tree.entries(entry.offset(), why);
        if (!list)
            return std::nullopt;
        if (list->isEmpty())
            return failure<QByteArrayView>(why, u"バージョン情報がありません"_s);
        entry = list->first();
    }
    if (entry.isDirectory())
        return failure<QByteArrayView>(
            why, brokenResources(u"バージョン情報の段が三つより深くなっています"_s));

    // The data entry: the resource's address in memory and its size.
    const Offset at = tree.start + entry.offset();
    if (at + 16 > tree.end)
        return failure<QByteArrayView>(
            why, brokenResources(u"バージョン情報の項目がセクションの外にあります"_s));
    const quint32 rva = u32(d, at);
    const quint32 size = u32(d, at + 4);
    const auto data = image.map(rva, size);
    if (!data)
        return failure<QByteArrayView>(
            why, brokenResources(u"バージョン情報の位置がどのセクションにもありません"_s));
    return QByteArrayView(d.data() + data->first, size);
}

// --- VS_VERSIONINFO ---------------------------------------------------------

// One node of the structure: wLength, wValueLength, wType, a key in UTF-16
// ending with a NUL, then, each at a 32-bit boundary, the value and the
// children. Offsets are from the resource's start, which the boundaries are
// counted from.
struct Node
{
    Offset end = 0;
    quint16 valueLength = 0;
    quint16 type = 0;
    QString key;
    Offset value = 0;
    Offset children = 0;
};

constexpr quint16 textValue = 1;

std::optional<Node> readNode(QByteArrayView d, Offset at, Offset limit, QString *why)
{
    if (at + 6 > limit)
        return failure<Node>(why, brokenVersion(u"項目の見出しが途中で切れています"_s));
    const quint16 length = u16(d, at);
    Node node;
    node.valueLength = u16(d, at + 2);
    node.type = u16(d, at + 4);
    if (length < 6)
        return failure<Node>(why, brokenVersion(u"項目の長さ %1 が短すぎます"_s.arg(length)));
    node.end = at + length;
    if (node.end > limit)
        return failure<Node>(
            why,
            brokenVersion(u"項目の長さが、それを収める項目かリソースの終わりを越えています"_s));

    Offset p = at + 6;
    for (;;) {
        if (p + 2 > node.end)
            return failure<Node>(why, brokenVersion(u"名前が終わらないまま項目が終わっています"_s));
        const char16_t c = u16(d, p);
        p += 2;
        if (c == 0)
            break;
        node.key.append(QChar(c));
    }
    node.value = std::min(align4(p), node.end);
    const Offset valueBytes =
        node.type == textValue ? Offset(node.valueLength) * 2 : Offset(node.valueLength);
    node.children = std::min(align4(node.value + valueBytes), node.end);
    return node;
}

// Calls @p visit with each child of @p parent, in order; false when a child
// is malformed or @p visit says so. A child is at least six bytes long, so
// the walk always moves on.
template <typename Visit>
bool forEachChild(QByteArrayView d, const Node &parent, QString *why, Visit visit)
{
    Offset at = parent.children;
    while (at + 6 <= parent.end) {
        // Zeros after the last child are padding.
        if (u16(d, at) == 0)
            break;
        const auto child = readNode(d, at, parent.end, why);
        if (!child || !visit(*child))
            return false;
        at = align4(child->end);
    }
    return true;
}

// A String's value: the UTF-16 text from the value's start to the end of the
// entry, up to the first NUL, which is as far as Windows reads it. Resource
// compilers differ on whether wValueLength counts characters or bytes, and
// on the NULs they add, so only its being zero is believed.
QString stringValue(QByteArrayView d, const Node &node)
{
    QString text;
    if (node.valueLength == 0)
        return text;
    for (Offset p = node.value; p + 2 <= node.end; p += 2) {
        const char16_t c = u16(d, p);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

QString versionNumber(quint32 high, quint32 low)
{
    return u"%1.%2.%3.%4"_s.arg(high >> 16).arg(high & 0xffff).arg(low >> 16).arg(low & 0xffff);
}

constexpr quint32 fixedFileInfoSignature = 0xFEEF04BD;
constexpr Offset fixedFileInfoSize = 52;

} // namespace

QString VersionStrings::value(QStringView key) const
{
    for (const auto &[k, v] : values) {
        if (key.compare(k, Qt::CaseInsensitive) == 0)
            return v;
    }
    return QString();
}

QStringList VersionInfo::blockNames() const
{
    QStringList names;
    for (const VersionStrings &b : blocks)
        names.append(b.block);
    return names;
}

std::optional<VersionInfo> parseVersionInfo(QByteArrayView d, QString *why)
{
    const auto root = readNode(d, 0, d.size(), why);
    if (!root)
        return std::nullopt;
    if (root->key != u"VS_VERSION_INFO")
        return failure<VersionInfo>(why, brokenVersion(u"VS_VERSION_INFO で始まっていません"_s));

    VersionInfo info;
    // The fixed file info is taken only where its signature says it is one.
    const Offset fixed = root->value;
    if (root->valueLength >= fixedFileInfoSize && fixed + fixedFileInfoSize <= root->end &&
        u32(d, fixed) == fixedFileInfoSignature) {
        info.fixedFileVersion = versionNumber(u32(d, fixed + 8), u32(d, fixed + 12));
        info.fixedProductVersion = versionNumber(u32(d, fixed + 16), u32(d, fixed + 20));
    }

    const bool read = forEachChild(d, *root, why, [&](const Node &child) {
        // VarFileInfo lists the translations; the blocks themselves say it.
        if (child.key != u"StringFileInfo")
            return true;
        return forEachChild(d, child, why, [&](const Node &table) {
            VersionStrings block;
            block.block = table.key;
            const bool strings = forEachChild(d, table, why, [&](const Node &string) {
                block.values.append({string.key, stringValue(d, string)});
                return true;
            });
            info.blocks.append(block);
            return strings;
        });
    });
    if (!read)
        return std::nullopt;
    return info;
}

std::optional<VersionInfo> readVersionInfo(QByteArrayView image, QString *why)
{
    const auto headers = readHeaders(image, why);
    if (!headers)
        return std::nullopt;
    const auto data = versionResourceBytes(image, *headers, why);
    if (!data)
        return std::nullopt;
    return parseVersionInfo(*data, why);
}

qsizetype preferredBlock(const QStringList &blocks)
{
    for (QStringView language : {u"0411", u"0409"}) {
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (blocks[i].startsWith(language, Qt::CaseInsensitive))
                return i;
        }
    }
    return blocks.isEmpty() ? -1 : 0;
}

VersionResource versionResourceOf(const VersionInfo &info, qsizetype index)
{
    VersionResource r;
    r.fixedFileVersion = info.fixedFileVersion;
    if (index < 0 || index >= info.blocks.size())
        return r;
    const VersionStrings &b = info.blocks[index];
    r.block = b.block;
    r.productName = b.value(u"ProductName");
    r.productVersion = b.value(u"ProductVersion");
    r.fileVersion = b.value(u"FileVersion");
    r.companyName = b.value(u"CompanyName");
    r.legalCopyright = b.value(u"LegalCopyright");
    return r;
}

std::optional<VersionResource> readVersionResource(const QByteArray &image, QString *why)
{
    const auto info = readVersionInfo(image, why);
    if (!info)
        return std::nullopt;
    if (info->blocks.isEmpty() && info->fixedFileVersion.isEmpty())
        return failure<VersionResource>(why, u"バージョン情報に値がひとつもありません"_s);
    return versionResourceOf(*info, preferredBlock(info->blockNames()));
}

QString resourceVersion(const VersionResource &r)
{
    for (const QString *v : {&r.productVersion, &r.fileVersion, &r.fixedFileVersion}) {
        const QString trimmed = v->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return QString();
}

} // namespace tsuzuri::project
