// The Finish action; see kanryou.h.
#include "document/kanryou.h"

#include "document/readmeformat.h"
#include "platform/cp932.h"
#include "platform/programend.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The texts a template of @p s holds, one to a line. The line ends keep a
// surrogate at the end of one value from pairing with the next value.
QString templateTexts(const settei &s)
{
    QStringList texts = {s.title,  s.sakusya, s.ver, s.nitiji, s.Combo1, s.Combo2,
                         s.Combo3, s.Combo4,  s.hp,  s.mail,   s.Combo6, s.hozonsaki};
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

} // namespace

QString readmePath(const settei &s)
{
    return s.hozonsaki + s.Combo7 + readmeFormat(s.Combo8).extension();
}

FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks)
{
    FinishResult result;
    if (s.hozonsaki.isEmpty())
        return result;
    if (!s.hozonsaki.endsWith(rules.separator))
        s.hozonsaki += rules.separator;
    const ReadmeFormat &format = readmeFormat(s.Combo8);
    const QString path = readmePath(s);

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
    std::unique_ptr<ReadmeContent> old;
    bool update = false;
    if (QFileInfo(path).isFile()) {
        ExistingReadme existing;
        existing.path = path;
        const platform::FileResult read = format.read(path, old);
        existing.updatable = bool(read);
        if (existing.updatable) {
            existing.fileFormat = old->fileFormat();
            const ReadmeMergePlan plan = old->plan(s.List2);
            existing.kept = plan.kept;
            existing.dropped = plan.dropped;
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
    }

    // The preview is refreshed either way; an update writes the old file's
    // text around the new header instead of the skeleton.
    const QString text = hooks.compose ? hooks.compose(s) : format.compose(s);
    QStringList unmappable;
    QByteArray bytes = update ? old->update(s, &unmappable) : format.fileBytes(text, &unmappable);
    if (s.Check1)
        appendNew(unmappable, platform::unmappableCp932(templateTexts(s)));
    UnmappableDecision decision;
    if (!unmappable.isEmpty() && hooks.confirmUnmappable)
        decision = hooks.confirmUnmappable(unmappable);
    if (!decision.write) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }
    if (!decision.format.isEmpty() && decision.format != s.Combo8) {
        // The question was about this path: a format that writes elsewhere
        // would skip the question about the file there.
        const ReadmeFormat &chosen = readmeFormat(decision.format);
        if (chosen.name() != decision.format || chosen.extension() != format.extension()) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        s.Combo8 = decision.format;
        if (update) {
            // Read again by the new format, which carries the author's lines
            // over into its own encoding.
            std::unique_ptr<ReadmeContent> again;
            const platform::FileResult read = chosen.read(path, again);
            if (!read) {
                result.status = FinishResult::Status::ReadmeFailed;
                result.failure = read;
                return result;
            }
            old = std::move(again);
        }
        // What the user was told about stays told: the template keeps its
        // "?", and the read-me's own characters are asked about no more.
        const QString again = hooks.compose ? hooks.compose(s) : chosen.compose(s);
        bytes = update ? old->update(s, nullptr) : chosen.fileBytes(again, nullptr);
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
