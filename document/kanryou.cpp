// The Finish action; see kanryou.h.
#include "document/kanryou.h"

#include "document/readmeformat.h"
#include "platform/cp932.h"
#include "platform/programend.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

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

// The folders that creating @p folder makes, outermost first; empty when
// what stands in the way is a file, which no creating can get past (the
// writer then fails on it with the system's reason).
QStringList foldersToCreate(const QString &folder)
{
    QStringList created;
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(at)) {
        created.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return created; // a drive that is not there
        at = parent;
    }
    if (!QFileInfo(at).isDir())
        return {};
    return created;
}

} // namespace

QList<UnmappableCharacter> unmappablePlaces(const settei &s, const QStringList &readmeLoses,
                                            bool templateWritten)
{
    QList<UnmappableCharacter> result;
    QHash<QString, qsizetype> index;
    for (const QString &c : readmeLoses) {
        index.insert(c, result.size());
        result.append({c, {}});
    }
    const QSet<QString> lostByReadme(readmeLoses.cbegin(), readmeLoses.cend());

    const auto note = [&](const QString &field, const QString &heading, const QString &text,
                          bool inReadme, bool inTemplate) {
        inTemplate = inTemplate && templateWritten;
        if ((!inReadme && !inTemplate) || text.isEmpty())
            return;
        for (const QString &c : platform::unmappableCp932(text)) {
            const bool readme = inReadme && lostByReadme.contains(c);
            if (!readme && !inTemplate)
                continue;
            auto at = index.constFind(c);
            if (at == index.cend()) {
                at = index.insert(c, result.size());
                result.append({c, {}});
            }
            result[*at].places.append({field, heading, readme, inTemplate});
        }
    };
    // The fields the template stores; every other one neither file writes
    // as typed.
    for (const SetteiField &field : setteiFields()) {
        if (!field.inTemplate())
            continue;
        if (field.list) {
            for (const QString &heading : s.*field.list)
                note(field.name, heading, heading, field.inReadme, true);
        } else {
            note(field.name, {}, s.*field.text, field.inReadme, true);
        }
    }

    // What the read-me loses outside the fields: text an update keeps.
    for (UnmappableCharacter &c : result) {
        if (!lostByReadme.contains(c.character))
            continue;
        const bool named = std::any_of(c.places.cbegin(), c.places.cend(),
                                       [](const UnmappablePlace &p) { return p.readme; });
        if (!named)
            c.places.append({QString(), QString(), true, false});
    }
    return result;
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

    // A destination that is not there yet is the first thing to settle:
    // every later question is about writing into it. It is made only once
    // nothing else stops the Finish, just before the read-me is written.
    QStringList toCreate;
    if (hooks.createDestination && !QFileInfo::exists(s.hozonsaki)) {
        const QStringList created = foldersToCreate(s.hozonsaki);
        if (!created.isEmpty() && QDir(created.constFirst()).isRoot()) {
            // A drive (or share) that is not there: no creating makes one.
            result.status = FinishResult::Status::DestinationFailed;
            result.failure = platform::FileResult::failure(
                s.hozonsaki, u"ドライブ「%1」がありません。"_s.arg(
                                 QDir::toNativeSeparators(created.constFirst())));
            return result;
        }
        if (!created.isEmpty()) {
            if (!hooks.createDestination({s.hozonsaki, created})) {
                result.status = FinishResult::Status::GoneBack;
                return result;
            }
            toCreate = created;
        }
    }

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
        const platform::FileResult read = format.readForUpdate(path, old);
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
            existing.staysUtf16 = old->utf16();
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
    QByteArray bytes = update ? old->update(s, &unmappable) : format.fileBytes(text, &unmappable);
    // Where each character stands is worked out only when one is lost.
    const bool templateLoses = s.Check1 && !platform::unmappableCp932(templateTexts(s)).isEmpty();
    UnmappableDecision decision;
    if ((!unmappable.isEmpty() || templateLoses) && hooks.confirmUnmappable)
        decision = hooks.confirmUnmappable(unmappablePlaces(s, unmappable, s.Check1));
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
            const platform::FileResult read = chosen.readForUpdate(path, again);
            if (!read) {
                result.status = FinishResult::Status::ReadmeFailed;
                result.failure = read;
                return result;
            }
            old = std::move(again);
        }
        // What the user was told about stays told: the template keeps its
        // "?", and the read-me's own characters are asked about no more.
        const QString recomposed = hooks.compose ? hooks.compose(s) : chosen.compose(s);
        bytes = update ? old->update(s, nullptr) : chosen.fileBytes(recomposed, nullptr);
    }

    if (!toCreate.isEmpty() && !QDir().mkpath(s.hozonsaki)) {
        QString failed = toCreate.constLast();
        for (const QString &folder : toCreate) {
            if (!QFileInfo(folder).isDir()) {
                failed = folder;
                break;
            }
        }
        result.status = FinishResult::Status::DestinationFailed;
        result.failure = platform::FileResult::failure(
            s.hozonsaki,
            u"フォルダ「%1」を作れませんでした。"_s.arg(QDir::toNativeSeparators(failed)));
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
    if (atOpened) {
        // The opened read-me is now what was just written: a second Finish
        // (after the template failed, say) must not take its own bytes for
        // another program's.
        s.opened.path = path;
        s.opened.name = QFileInfo(path).fileName();
        s.opened.fingerprint = readmeFingerprint(bytes);
    }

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
