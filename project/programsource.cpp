#include "project/programsource.h"

#include "platform/savefile.h"
#include "project/projectsources.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

bool startsWithWord(QStringView text, QStringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive) &&
           (text.size() == word.size() || !text.at(word.size()).isLetterOrNumber());
}

// The length of the copyright mark at the start of @p text: ©, Ⓒ, (C) or
// the word "Copyright" (or "Copr."); 0 for none.
qsizetype markAt(QStringView text)
{
    if (text.startsWith(u'©') || text.startsWith(u'Ⓒ'))
        return 1;
    if (text.startsWith(u"(c)", Qt::CaseInsensitive))
        return 3;
    if (startsWithWord(text, u"copyright"))
        return 9;
    if (text.startsWith(u"copr.", Qt::CaseInsensitive))
        return 5;
    return 0;
}

bool holdsMark(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A word only where one begins: "Copyrighted" in a name is no mark.
        if (i > 0 && text.at(i - 1).isLetterOrNumber() && text.at(i).isLetter())
            continue;
        if (markAt(text.sliced(i)) > 0)
            return true;
    }
    return false;
}

// The length of the years at the start of @p text: "2026", "2020-2026",
// "2019, 2024", "2026年"; 0 where no year stands there.
qsizetype yearsAt(QStringView text)
{
    qsizetype at = 0;
    qsizetype end = 0;
    while (true) {
        qsizetype digits = 0;
        while (at + digits < text.size() && text.at(at + digits).isDigit())
            ++digits;
        if (digits != 4)
            return end;
        at += digits;
        if (at < text.size() && text.at(at) == u'年')
            ++at;
        end = at;
        // A range or a list goes on with another year.
        qsizetype next = at;
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (next < text.size() && QStringView(u"-–—~〜,、").contains(text.at(next))) {
            ++next;
            while (next < text.size() && text.at(next).isSpace())
                ++next;
            at = next;
            continue;
        }
        return end;
    }
}

} // namespace

QString copyrightHolder(QStringView notice)
{
    QStringView rest = notice.trimmed();
    bool marked = false;
    // The marks, the years and a "by" before the name, in any order.
    while (!rest.isEmpty()) {
        if (const qsizetype mark = markAt(rest)) {
            marked = true;
            rest = rest.sliced(mark).trimmed();
        } else if (const qsizetype years = yearsAt(rest)) {
            rest = rest.sliced(years).trimmed();
        } else if (rest.startsWith(u',') || rest.startsWith(u'、')) {
            rest = rest.sliced(1).trimmed();
        } else if (startsWithWord(rest, u"by")) {
            rest = rest.sliced(2).trimmed();
        } else {
            break;
        }
    }
    if (!marked)
        return {};

    // "All rights reserved" and what stands between it and the name.
    const QString reserved = u"all rights reserved"_s;
    {
        QStringView body = rest;
        while (body.endsWith(u'.') || body.endsWith(u'。'))
            body.chop(1);
        body = body.trimmed();
        if (body.endsWith(reserved, Qt::CaseInsensitive)) {
            body.chop(reserved.size());
            rest = body.trimmed();
        }
    }
    // Years after the name ("Copyright Yamada Taro 2026"), and the commas
    // between.
    while (true) {
        while (rest.endsWith(u',') || rest.endsWith(u';') || rest.endsWith(u'、'))
            rest = rest.chopped(1).trimmed();
        qsizetype word = rest.size();
        while (word > 0 && !rest.at(word - 1).isSpace())
            --word;
        const QStringView last = rest.sliced(word);
        if (word == 0 || last.isEmpty() || yearsAt(last) != last.size())
            break;
        rest = rest.first(word).trimmed();
    }
    // A full stop ends the sentence unless it ends an abbreviation that is
    // part of the name ("Example Corp.").
    if (rest.endsWith(u'.') || rest.endsWith(u'。')) {
        const QStringView before = rest.chopped(1);
        qsizetype word = before.size();
        while (word > 0 && before.at(word - 1).isLetter())
            --word;
        const QStringView last = before.sliced(word);
        static const QStringList abbreviations{u"inc"_s, u"ltd"_s, u"corp"_s, u"co"_s,
                                               u"llc"_s, u"jr"_s,  u"sr"_s};
        const bool abbreviation =
            rest.endsWith(u'.') &&
            std::any_of(abbreviations.cbegin(), abbreviations.cend(), [&](const QString &a) {
                return last.compare(a, Qt::CaseInsensitive) == 0;
            });
        if (!abbreviation)
            rest.chop(1);
    }
    rest = rest.trimmed();
    // A second notice, or no name at all: nothing can be taken for certain.
    if (holdsMark(rest) ||
        std::none_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetter(); }))
        return {};
    return factValue(rest);
}

SourceReading programFacts(const VersionResource &resource, const QString &file)
{
    SourceReading r;
    r.kind = SourceKind::Exe;
    r.present = true;
    r.file = file;
    const auto add = [&](const QString &field, const QString &value, const QString &item) {
        const QString v = factValue(value);
        if (v.isEmpty())
            return;
        ProjectFact f;
        f.field = field;
        f.value = v;
        f.source = SourceKind::Exe;
        f.file = file;
        f.line = 0;
        f.item = item;
        r.facts.append(f);
    };
    // In the order of projectFields(): title, author, version.
    add(u"title"_s, resource.productName, u"ProductName"_s);
    if (!factValue(resource.companyName).isEmpty())
        add(u"sakusya"_s, resource.companyName, u"CompanyName"_s);
    else
        add(u"sakusya"_s, copyrightHolder(resource.legalCopyright), u"LegalCopyright"_s);
    const QString version = resourceVersion(resource);
    const QString versionItem = !factValue(resource.productVersion).isEmpty() ? u"ProductVersion"_s
                                : !factValue(resource.fileVersion).isEmpty()  ? u"FileVersion"_s
                                                                              : u"FILEVERSION"_s;
    add(u"ver"_s, version, versionItem);
    return r;
}

SourceReading readProgram(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    SourceReading r;
    r.kind = SourceKind::Exe;
    r.file = file;
    if (!QFileInfo::exists(path)) {
        r.problem = u"プログラム「%1」がありません"_s.arg(path);
        return r;
    }
    r.present = true;
    QByteArray bytes;
    if (const platform::FileResult read = platform::readWholeFile(path, bytes); !read) {
        r.problem = u"プログラム「%1」を読めません（%2）"_s.arg(name, read.reason);
        return r;
    }
    QString why;
    const std::optional<VersionResource> resource = readVersionResource(bytes, &why);
    if (!resource) {
        r.problem = u"プログラム「%1」のバージョン情報を読めません（%2）"_s.arg(name, why);
        return r;
    }
    SourceReading facts = programFacts(*resource, file);
    if (facts.facts.isEmpty())
        facts.problem = u"プログラム「%1」のバージョン情報に値がありません"_s.arg(name);
    return facts;
}

} // namespace tsuzuri::project
