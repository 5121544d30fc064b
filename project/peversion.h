#pragma once

// The version resource of a Windows program (.exe, .dll), read from the
// image's bytes on any system: the PE headers, the resource tree and the
// VS_VERSIONINFO structure, every offset and length checked against the
// bytes at hand. Nothing of Windows is called, so the Linux build reads a
// Windows program exactly as the Windows build does.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tsuzuri::project {

/// The strings a program names itself with, from one StringFileInfo block.
struct VersionResource
{
    QString productName, productVersion, fileVersion, companyName, legalCopyright;
    QString fixedFileVersion; ///< "1.2.3.4" from VS_FIXEDFILEINFO, empty when absent
    QString block;            ///< the StringFileInfo block the strings came from, e.g. "041104b0"
};

/// The version resource of a PE image (an .exe or .dll), or nullopt with the reason in
/// Japanese in *why when it has none or the image is malformed.
std::optional<VersionResource> readVersionResource(const QByteArray &image, QString *why = nullptr);

/// The version to take: ProductVersion, else FileVersion, else the fixed file info.
QString resourceVersion(const VersionResource &r);

/// One StringFileInfo block (a StringTable): its key, language and code page
/// as eight hexadecimal digits ("041104b0"), and its strings in the order the
/// resource holds them, each value cut at its first NUL.
struct VersionStrings
{
    QString block;
    QList<std::pair<QString, QString>> values;

    /// The value of @p key (compared without case, as Windows does), or a
    /// null string when the block has none.
    QString value(QStringView key) const;
};

/// All a version resource holds that this reader reads: both versions of
/// VS_FIXEDFILEINFO and every StringFileInfo block. VarFileInfo is not read.
struct VersionInfo
{
    QString fixedFileVersion;    ///< "1.2.3.4", empty without a fixed file info
    QString fixedProductVersion; ///< the same for the product version
    QList<VersionStrings> blocks;

    QStringList blockNames() const;
};

/// Every block of the version resource of a PE image, or nullopt with the
/// reason (as readVersionResource()).
std::optional<VersionInfo> readVersionInfo(QByteArrayView image, QString *why = nullptr);

/// The VS_VERSIONINFO structure itself (the bytes of an RT_VERSION
/// resource), or nullopt with the reason when it is malformed.
std::optional<VersionInfo> parseVersionInfo(QByteArrayView data, QString *why = nullptr);

/// Which of @p blocks to take the strings from: the first Japanese one
/// (0411xxxx), else the first US English one (0409xxxx), else the first;
/// -1 when there are none.
qsizetype preferredBlock(const QStringList &blocks);

/// The strings of block @p index of @p info (none for -1) and its fixed file
/// version.
VersionResource versionResourceOf(const VersionInfo &info, qsizetype index);

} // namespace tsuzuri::project
