#pragma once

// What a release brings to a read-me: its date in the style the read-me
// writes dates, and the newest entry of its changelog, in the form each
// read-me format writes a history entry. For the update command; the record
// and the writing stay with planFinish().

#include "document/readmetypes.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

namespace tsuzuri {

/// How a read-me writes its date of making (nitiji).
struct DateStyle
{
    enum class Kind {
        Slashes, ///< 2026/12/20
        Hyphens, ///< 2026-12-20
        Kanji,   ///< 2026年12月20日
    };
    Kind kind = Kind::Slashes;
    /// Month and day with two digits (12/05); false writes 12/5.
    bool padded = true;

    bool operator==(const DateStyle &o) const { return kind == o.kind && padded == o.padded; }
};

/// The style of the date @p text: one of the three forms with ASCII digits
/// (a month or day written with one digit means no padding); any other text,
/// an empty one included, gives the default, YYYY/MM/DD.
DateStyle dateStyleOf(const QString &text);

/// @p date written in @p style.
QString formatDate(QDate date, DateStyle style);

/// A date as given on the command line in any of the three forms (one or
/// two digits for the month and day); invalid for anything else.
QDate parseDate(const QString &text);

/// The newest entry of a changelog.
struct ChangelogEntry
{
    enum class Form {
        /// This project's own ChangeLog: "VERSION YYYY-MM-DD" and indented
        /// lines, comments starting with "#".
        ChangeLog,
        /// Keep a Changelog: "## [VERSION] - YYYY-MM-DD" and its lists.
        KeepAChangelog,
    };
    Form form = Form::ChangeLog;
    QString version;
    QDate date;
    /// The lines below the entry's first line, as the changelog holds them,
    /// without empty lines at either end.
    QStringList lines;
};

/// The text of changelog bytes, decoded as a read-me's are: UTF-8 with or
/// without its byte-order mark, UTF-16 behind its mark, code page 932 where
/// they are not UTF-8; lines end in LF. False, with the reason in Japanese
/// in @p why naming the line, for bytes that decode as none of them.
bool decodeChangelog(QByteArrayView bytes, QString &text, QString &why);

/// @p version without a "v" or "V" before its first digit ("v1.02" is
/// 1.02), which a tag or a changelog may put there but which is no part of
/// the version.
QString versionNumber(const QString &version);

/// Reads the newest entry of the changelog @p text. A text with a line
/// starting "## " is in Keep a Changelog's form, whose newest entry is the
/// first such heading with a version and a date ("## [Unreleased]" is
/// passed over); anything else in the ChangeLog form, whose newest entry is
/// its first line that is neither empty, a comment nor indented. The entry's
/// version is its versionNumber(). False, with
/// the reason in Japanese in @p why (with the line), when there is none.
bool newestChangelogEntry(const QString &text, ChangelogEntry &entry, QString &why);

/// The lines that the history section of a read-me in @p format gets for
/// @p entry, dated @p date (in the read-me's own style): the format's own
/// (ReadmeFormat::historyEntryLines()), which is one of the two forms below.
QStringList historyEntryLines(const ChangelogEntry &entry, const QString &date,
                              const ReadmeFormat &format);

/// The history entry of the text layout: "Ver VERSION（DATE）", then each
/// line of the entry without its indentation behind a full-width space
/// ("- " items of Keep a Changelog as "・", its "### Added" as "[Added]").
QStringList textHistoryEntryLines(const ChangelogEntry &entry, const QString &date);

/// The history entry of Markdown: "### VERSION (DATE)", an empty line, then
/// a ChangeLog entry's lines as a paragraph (items starting "-", "*" or "・"
/// as list items), or a Keep a Changelog entry's lines as they are, its
/// "###" headings one level down.
QStringList markdownHistoryEntryLines(const ChangelogEntry &entry, const QString &date);

/// Whether @p lines name @p version as a word of its own: not inside a
/// longer version or number ("1.0" is not in "1.0.1"), a "v" or "Ver"
/// before it allowed, with or without a space ("Ver1.01"). A "v" before
/// @p version's first digit is no part of it: "v1.0.1" is named by
/// "Ver 1.0.1".
bool namesVersion(const QStringList &lines, const QString &version);

} // namespace tsuzuri
