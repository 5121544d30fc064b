// The Finish action; see kanryou.h.
#include "document/kanryou.h"

#include "document/readmeformat.h"
#include "platform/cp932.h"
#include "platform/programend.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The texts a template of @p s holds, one to a line. The line ends keep a
// surrogate at the end of one value from pairing with the next value.
QString templateTexts(const settei &s)
{
    QStringList texts;
    for (const auto field : templateSingleValues())
        texts.append(s.*field);
    texts += s.List1;
    texts += s.List2;
    return texts.join(u'\n');
}

void appendNew(QStringList &to, const QStringList &from)
{
    for (const QString &c : from) {
        if (!to.contains(c))
            to.append(c);
    }
}

// A plain file in the folder of @p path whose name differs from the
// path's only in case; empty for none. On a system whose names ignore case
// the file itself is found first and this is never asked.
QString caseVariant(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entry != name)
            return path.left(path.size() - name.size()) + entry;
    }
    return {};
}

} // namespace

QString readmePath(const settei &s)
{
    const ReadmeFormat &format = readmeFormat(s.Combo8);
    // The opened read-me's own name (README.TXT, say) while Combo7 is as
    // opening set it and the format still writes its kind of file.
    if (!s.opened.isNull() && s.Combo7 == s.opened.Combo7 &&
        s.opened.name.endsWith(format.extension(), Qt::CaseInsensitive))
        return s.hozonsaki + s.opened.name;
    return s.hozonsaki + s.Combo7 + format.extension();
}

FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks)
{
    FinishResult result;
    if (s.hozonsaki.isEmpty())
        return result;
    if (!s.hozonsaki.endsWith(rules.separator))
        s.hozonsaki += rules.separator;
    const ReadmeFormat &format = readmeFormat(s.Combo8);
    QString path = readmePath(s);
    // Finish writes where the read-me opened into the settings was.
    const bool atOpened = !s.opened.isNull() && path == s.opened.path;

    // Everything that could stop the Finish is asked before the first byte
    // is written, so a refusal never leaves a read-me without its template.
    if (s.Check1 && hooks.templateRefusal) {
        const QString refusal = hooks.templateRefusal(s);
        if (!refusal.isEmpty()) {
            result.status = FinishResult::Status::TemplateRefused;
            result.failure = platform::FileResult::failure(s.title + u".tmp"_s, refusal);
            return result;
        }
    }

    // A file already there is asked about before anything is written. A
    // folder or other non-file in its place is left to the writer, which
    // fails on it with the system's reason.
    QString askedFor;
    if (!QFileInfo(path).isFile()) {
        // A read-me that differs only in case is the author's own (README.TXT
        // for "Read Me"): writing a second one beside it would leave both.
        if (const QString other = caseVariant(path); !other.isEmpty()) {
            askedFor = path;
            path = other;
        }
    }
    std::unique_ptr<ReadmeContent> old;
    bool update = false;
    if (QFileInfo(path).isFile()) {
        ExistingReadme existing;
        existing.path = path;
        existing.askedFor = askedFor;
        const platform::FileResult read = format.read(path, old);
        existing.updatable = bool(read);
        if (atOpened && read)
            existing.changedSinceOpened = old->fingerprint() != s.opened.fingerprint;
        if (existing.updatable) {
            existing.fileFormat = old->fileFormat();
            const ReadmeMergePlan plan = old->plan(s.List2);
            existing.kept = plan.kept;
            existing.dropped = plan.dropped;
            existing.undecodable = old->undecodable();
            existing.headingLike = old->headingLike();
        } else {
            existing.whyNot = read.reason;
        }
        const ExistingAnswer answer =
            hooks.askExisting ? hooks.askExisting(existing) : ExistingAnswer::Replace;
        if (answer == ExistingAnswer::Back ||
            (answer == ExistingAnswer::Update && !existing.updatable)) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        update = answer == ExistingAnswer::Update;
    } else if (atOpened && hooks.confirmOpenedGone && !hooks.confirmOpenedGone(path)) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }

    // The preview is refreshed either way; an update writes the old file's
    // text around the new header instead of the skeleton.
    const QString text = hooks.compose ? hooks.compose(s) : format.compose(s);
    QStringList unmappable;
    const QByteArray bytes =
        update ? old->update(s, &unmappable) : format.fileBytes(text, &unmappable);
    if (s.Check1)
        appendNew(unmappable, platform::unmappableCp932(templateTexts(s)));
    if (!unmappable.isEmpty() && hooks.confirmUnmappable && !hooks.confirmUnmappable(unmappable)) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }

    const platform::FileResult written = platform::writeWholeFile(path, bytes);
    if (!written) {
        result.status = FinishResult::Status::ReadmeFailed;
        result.failure = written;
        return result;
    }
    result.writtenReadme = path;
    result.updated = update;

    if (s.Check1 && hooks.saveTemplate) {
        const platform::FileResult saved = hooks.saveTemplate(s);
        if (!saved) {
            result.status = FinishResult::Status::TemplateFailed;
            result.failure = saved;
            return result;
        }
    }

    if (hooks.endProgram)
        hooks.endProgram();
    else
        platform::endProgram();
    result.status = FinishResult::Status::Ended;
    return result;
}

} // namespace tsuzuri
