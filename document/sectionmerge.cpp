// The merge of old sections into new headings; see sectionmerge.h.
#include "document/sectionmerge.h"

#include <QHash>

namespace tsuzuri {

namespace {

bool onlyEmptyLines(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            return false;
    }
    return true;
}

} // namespace

ReadmeMergePlan SectionMerge::plan(const QList<ReadmeSection> &sections) const
{
    ReadmeMergePlan plan;
    for (const int i : kept)
        plan.kept.append(sections.at(i).heading);
    for (const int i : dropped)
        plan.dropped.append(sections.at(i).heading);
    return plan;
}

SectionMerge mergeSections(const QList<ReadmeSection> &sections, const QStringList &sectionKeys,
                           const QStringList &List2Keys)
{
    Q_ASSERT(sectionKeys.size() == sections.size());
    // The old sections of each heading in file order, and how many of them
    // are taken: each entry takes the first one left, so the whole merge is
    // one pass over each list.
    struct Queue
    {
        std::vector<int> sections;
        size_t next = 0;
    };
    QHash<QString, Queue> byKey;
    byKey.reserve(sectionKeys.size());
    for (qsizetype i = 0; i < sectionKeys.size(); ++i)
        byKey[sectionKeys.at(i)].sections.push_back(int(i));

    SectionMerge m;
    std::vector<bool> used(size_t(sections.size()), false);
    m.taken.reserve(size_t(List2Keys.size()));
    for (const QString &key : List2Keys) {
        const auto it = byKey.find(key);
        if (it == byKey.end() || it->next == it->sections.size()) {
            m.taken.push_back(-1);
            continue;
        }
        const int i = it->sections[it->next++];
        used[size_t(i)] = true;
        m.taken.push_back(i);
    }
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (!used[size_t(i)])
            (onlyEmptyLines(sections.at(i).body) ? m.dropped : m.kept).push_back(int(i));
    }
    return m;
}

QStringList sectionHeadings(const QList<ReadmeSection> &sections)
{
    QStringList headings;
    headings.reserve(sections.size());
    for (const ReadmeSection &section : sections)
        headings.append(section.heading);
    return headings;
}

const ReadmeSection *findSection(const QList<ReadmeSection> &sections, const QString &heading)
{
    for (const ReadmeSection &section : sections) {
        if (section.heading == heading)
            return &section;
    }
    return nullptr;
}

void putAtSectionTop(QList<ReadmeSection> &sections, const QString &heading,
                     const QByteArray &headingBytes, const QList<QByteArray> &lines)
{
    ReadmeSection *section = nullptr;
    for (ReadmeSection &s : sections) {
        if (s.heading == heading) {
            section = &s;
            break;
        }
    }
    if (!section) {
        sections.append({heading, {QByteArray(), QByteArray()}, headingBytes, 0});
        section = &sections.last();
    }
    // The empty lines the author keeps between the heading and the text
    // stay there; a section of empty lines only takes the entry at its top.
    QList<QByteArray> &old = section->body;
    qsizetype at = 0;
    while (at < old.size() && old.at(at).isEmpty())
        ++at;
    if (at == old.size())
        at = 0;
    QList<QByteArray> body = old.mid(0, at);
    body += lines;
    if (at == old.size() || !old.at(at).isEmpty())
        body.append(QByteArray());
    body += old.mid(at);
    old = std::move(body);
}

} // namespace tsuzuri
