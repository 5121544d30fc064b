#pragma once

// The Markdown read-me: a level-1 heading with the title, a list of the nine
// other facts, then one level-2 heading for each section. What is this
// program's own header is decided by cmark-gfm, the reader of the code hosting
// site where a README.md is read, reading the file as the site does.

#include "document/readmelines.h"
#include "document/readmetypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace tsuzuri {

/// "Markdown (.md)": UTF-8 without a byte-order mark, LF line ends (an
/// update keeps the file's own).
const ReadmeFormat &markdownFormat();

/// The Markdown text for @p s: "# " and the title, an empty line, the nine
/// facts as "- label: value", an empty line, then for each List2 entry "## "
/// and the entry followed by two empty lines. Every line ends in LF. Values
/// are escaped so that a CommonMark reader shows exactly the text typed; an
/// empty value leaves nothing after the colon (or after the "#" marks).
QString composeMarkdown(const settei &s);

/// Lines of plain text (a text read-me's, carried into Markdown) as Markdown
/// lines that show each as it stood: what the reader would take as markup
/// escaped, blanks at a line's start and runs of blanks as no-break spaces
/// (blanks at its end dropped), and a backslash, a hard line break, at the end of each line
/// that the next continues. Lines of only blanks become empty lines, which
/// end a paragraph.
QList<QByteArray> markdownOfText(const QStringList &lines);

/// @p text as the page the code hosting site shows for it, in the HTML that
/// the preview's page view draws (sitePageHtml()).
QString markdownPageHtml(const QString &text);

/// The labels of the nine list entries, in order ("作成者" ... "MAIL").
const QStringList &markdownLabels();

/// A Markdown read-me in this program's layout, read back.
struct MarkdownReadme
{
    bool bom = false; ///< the file began with a UTF-8 byte-order mark
    /// The line end an update writes: the one most of the file's lines end
    /// in; LF for a fresh read-me.
    LineEnd lineEnd = LineEnd::Lf;
    /// The file's last line ends in a line end, as an update's then does.
    bool endsInLineEnd = true;
    /// The lines before the title, byte for byte: YAML front matter, HTML
    /// blocks such as "<!-- markdownlint-disable -->".
    QList<QByteArray> beforeTitle;
    /// The ten header values in row order: title, sakusya, ver, nitiji,
    /// Combo1 to Combo4, hp, mail.
    QStringList values;
    /// The lines of those values as the file holds them, without their line
    /// ends: the title's (a setext title's lines joined by LF), then each
    /// entry's. An update writes a value left unchanged as its line.
    QList<QByteArray> valueLines;
    /// The lines between the title and the list, byte for byte: empty
    /// lines, badges, a picture.
    QList<QByteArray> beforeList;
    /// For the second to the ninth entry, the empty lines before it (a loose
    /// list).
    QList<QList<QByteArray>> entryGaps;
    /// The author's lines between the ninth entry of the list and the first
    /// level-2 heading, byte for byte: entries added to the list, a
    /// description, badges, pictures.
    QList<QByteArray> afterList;
    /// Each level-2 heading of the document with the lines below it.
    QList<ReadmeSection> sections;
    /// Each section's heading as the file holds it, markup and all (a
    /// setext heading's lines joined by LF).
    QList<QByteArray> headingLines;
    /// The file ends in a block that only an empty line ends (an HTML block
    /// such as "</details>", a table): a heading written after its last line
    /// needs an empty line before it.
    bool tailNeedsEmptyLine = false;
    /// The file ends inside a block (a code fence or an HTML block not
    /// closed) that would take in a heading written after it, so the file
    /// cannot be updated; the line where that block starts, or 0.
    int openBlockLine = 0;
};

/// Reads Markdown bytes, all or nothing: on success @p doc holds the file,
/// otherwise @p doc is left as it was and @p error (when given) says where
/// and why the layout stops. The file must be UTF-8 (a byte-order mark is
/// allowed) and, read as GitHub Flavored Markdown, begin on line 1 with a
/// level-1 heading, or with YAML front matter or HTML blocks and then one;
/// followed by a bullet list whose first nine entries are each one line
/// "- label: value" with the labels in order, only empty lines between them.
/// Between the title and the list may stand any blocks but a heading of
/// level 1 or 2 and a list. A line that only looks like a heading (inside a
/// code block, an HTML block, a quote or a list) starts no section. Any byte
/// sequence ends in a result, in a time that grows with its size.
bool parseMarkdownReadme(QByteArrayView bytes, MarkdownReadme &doc,
                         ReadmeLayoutError *error = nullptr);

/// Takes up Markdown bytes that are not in this program's layout
/// (parseMarkdownReadme() refused them), as the site reads them: the title
/// from the first level-1 heading where parseMarkdownReadme() would take one
/// (after front matter and HTML alone; its line kept as written), else
/// @p title; the sections from the level-2 headings after it, each kept as
/// written with the lines under it; the facts from the lines before the
/// first section that state one (adoptedFact(), adoption.h: a paragraph's
/// line or a one-line item of a bullet list), each taken once and taken out
/// of where it stood. @p doc is then a read-me of the layout whose update
/// writes the title (a new one when the file had none) and the list of
/// facts: after everything between the title and the first level-2 heading
/// where the reader finds the list there again and the page keeps its
/// blocks (no list, heading or link reference definition there, no block
/// left open), otherwise right under the title. Every other line is kept
/// in its order. @p adoption lists the lines taken. Fails only for bytes
/// that are not UTF-8 Markdown (UTF-16, bytes that are not UTF-8).
bool adoptMarkdownReadme(QByteArrayView bytes, const QString &title, MarkdownReadme &doc,
                         ReadmeAdoption &adoption, ReadmeLayoutError *error = nullptr,
                         const QList<int> &untaken = {});

/// What updating @p old for @p List2 does with the old sections List2 does
/// not name; as for the text layout.
ReadmeMergePlan planMarkdownUpdate(const MarkdownReadme &old, const QStringList &List2);

/// The bytes of @p old updated to @p s: the lines before the title, between
/// the title and the list and between the entries as they stand; the title
/// and the nine entries composed from @p s (a value that @p s leaves as the
/// file has it, or as @p opened, the ten values as the file was opened,
/// has it, keeps the file's line as written, markup and all); the lines
/// after the ninth entry as they stand; each List2 heading with the lines
/// the old file held under the same heading (an old section serves once,
/// repeated headings in order, its heading line kept as written; a new
/// heading gets two empty lines), then the old sections List2 does not name
/// that hold more than empty lines, in their old order. An empty line goes
/// before a heading where, without it, the heading would be read as part of
/// the block before, whether the heading is a List2 entry or a section added
/// to @p old (putAtSectionTop()). Lines end as most of the file's did (LF for
/// a fresh read-me), the last one only if the file's last did; a byte-order
/// mark stays when the file had one.
QByteArray updateMarkdownReadme(const MarkdownReadme &old, const settei &s,
                                const QStringList &opened = {});

} // namespace tsuzuri
