#pragma once

// Which old section each heading takes when a read-me is updated, for every
// format: the List2 headings are written in order, each with the lines of the
// first old section of its heading that no earlier entry took, then the old
// sections no entry took, unless they hold only empty lines.

#include "document/readmetypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tsuzuri {

/// What an update does with each old section.
struct SectionMerge
{
    /// For each List2 entry, the old section whose lines it takes; -1 for a
    /// new heading.
    std::vector<int> taken;
    /// The old sections no entry takes that hold more than empty lines, in
    /// file order: written after the List2 ones.
    std::vector<int> kept;
    /// The old sections no entry takes that hold only empty lines: dropped.
    std::vector<int> dropped;

    /// The headings of kept and dropped, for telling the user.
    ReadmeMergePlan plan(const QList<ReadmeSection> &sections) const;
};

/// Merges the old @p sections into the List2 entries: @p sectionKeys (one per
/// section) and @p List2Keys are the headings as they are compared, so that a
/// format that cannot hold every character compares them as written. Each old
/// section serves at most one entry, repeated headings in order. Work grows
/// with the length of both lists, not their product.
SectionMerge mergeSections(const QList<ReadmeSection> &sections, const QStringList &sectionKeys,
                           const QStringList &List2Keys);

/// The headings of @p sections, in order.
QStringList sectionHeadings(const QList<ReadmeSection> &sections);

/// The first of @p sections headed @p heading; none when no section is.
const ReadmeSection *findSection(const QList<ReadmeSection> &sections, const QString &heading);

/// Puts @p lines (in the file's encoding) at the top of the body of the first
/// of @p sections headed @p heading: after the empty lines that stand between
/// the heading and its first line of text, and followed by an empty line
/// before that text; in a body of empty lines only, at its top, before them.
/// Where no section is headed so, a section of
/// @p heading (its bytes @p headingBytes) is added after the last one, its body
/// the lines and the two empty lines a new heading gets, so that an update
/// gives it to the List2 entry of that heading.
void putAtSectionTop(QList<ReadmeSection> &sections, const QString &heading,
                     const QByteArray &headingBytes, const QList<QByteArray> &lines);

} // namespace tsuzuri
