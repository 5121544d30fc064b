// The Finish action; see kanryou.h.
#include "document/kanryou.h"

#include "document/readmeformat.h"
#include "platform/cp932.h"
#include "platform/programend.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
                     ReadmeReadings *readings)
{
    FinishResult result;
    ReadmeReadings once;
    if (!readings)
        readings = &once;
    FinishPlan plan = planFinish(s, rules, readings);
    if (plan.emptyDestination())
        return result;
    s.hozonsaki = plan.record().hozonsaki;

    // A name that cannot make a file is refused before anything is asked.
    if (const platform::FileResult refused = finishNameRefusal(plan, rules); !refused) {
        result.status = FinishResult::Status::NameRefused;
        result.failure = refused;
        return result;
    }

    // A destination that is not there yet is the first thing to settle:
    // every later question is about writing into it. It is made only once
    // nothing else stops the Finish, just before the read-me is written.
    QStringList toCreate;
    if (hooks.createDestination && !plan.foldersToCreate().isEmpty()) {
        if (!plan.missingDrive().isEmpty()) {
            result.status = FinishResult::Status::DestinationFailed;
            result.failure = platform::FileResult::failure(
                s.hozonsaki, u"ドライブ「%1」がありません。"_s.arg(
                                 QDir::toNativeSeparators(plan.missingDrive())));
            return result;
        }
        if (!hooks.createDestination({s.hozonsaki, plan.foldersToCreate()})) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        toCreate = plan.foldersToCreate();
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

    // A file already there is asked about before anything is written.
    bool update = false;
    std::optional<FinishPlan> companion;
    switch (plan.standing()) {
    case FinishPlan::Standing::Readme:
    case FinishPlan::Standing::OtherFile: {
        ExistingReadme existing = plan.existing();
        // The project's read-me of the other format is offered along.
        std::optional<FinishPlan> other = companionPlan(plan, rules, readings);
        if (other)
            existing.companion = other->path();
        const ExistingAnswer answer =
            hooks.askExisting ? hooks.askExisting(existing) : ExistingAnswer::Replace;
        const bool updating =
            answer == ExistingAnswer::Update || answer == ExistingAnswer::UpdateBoth;
        if (answer == ExistingAnswer::Back || (updating && !existing.updatable) ||
            (answer == ExistingAnswer::UpdateBoth && !other)) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        update = updating;
        if (answer == ExistingAnswer::UpdateBoth)
            companion = std::move(other);
        break;
    }
    case FinishPlan::Standing::OpenedIsGone:
        if (hooks.confirmOpenedGone && !hooks.confirmOpenedGone(plan.path())) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        break;
    case FinishPlan::Standing::Nothing:
        break;
    }

    if (hooks.planned)
        hooks.planned(plan);
    const PlannedFile *file = update ? &plan.update() : &plan.fresh();
    if (!file->undecodable.isEmpty() && hooks.confirmUndecodable &&
        !hooks.confirmUndecodable(plan.carriedFrom(), file->undecodable)) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }
    // Both read-mes are asked about at once: what either loses.
    PlannedFile both;
    if (companion) {
        both = *file;
        for (const QString &c : companion->update().lost)
            if (!both.lost.contains(c))
                both.lost << c;
        file = &both;
    }
    // Where each character stands is worked out only when one is lost.
    UnmappableDecision decision;
    if ((!file->lost.isEmpty() || plan.templateLoses()) && hooks.confirmUnmappable)
        decision = hooks.confirmUnmappable(plan.unmappable(*file));
    if (!decision.write) {
        result.status = FinishResult::Status::GoneBack;
        return result;
    }
    QByteArray bytes = companion ? plan.update().bytes : file->bytes;
    if (!decision.format.isEmpty() && decision.format != s.Combo8) {
        // The question was about this path: a format that writes elsewhere
        // would skip the question about the file there.
        const ReadmeFormat &chosen = readmeFormat(decision.format);
        if (chosen.name() != decision.format || chosen.extension() != plan.format().extension()) {
            result.status = FinishResult::Status::GoneBack;
            return result;
        }
        s.Combo8 = decision.format;
        // Planned again in the new format, which for an update carries the
        // author's lines over into its own encoding.
        const FinishPlan again = planFinish(s, rules, readings);
        if (update && again.standing() != FinishPlan::Standing::Readme) {
            result.status = FinishResult::Status::ReadmeFailed;
            result.failure = again.reading();
            return result;
        }
        if (hooks.planned)
            hooks.planned(again);
        // What the user was told about stays told: the template keeps its
        // "?", and the read-me's own characters are asked about no more.
        bytes = update ? again.update().bytes : again.fresh().bytes;
    }

    if (!toCreate.isEmpty()) {
        if (const platform::FileResult made = platform::makeFolders(s.hozonsaki); !made) {
            QString failed = toCreate.constLast();
            for (const QString &folder : toCreate) {
                if (!QFileInfo(folder).isDir()) {
                    failed = folder;
                    break;
                }
            }
            result.status = FinishResult::Status::DestinationFailed;
            result.failure = platform::FileResult::failure(
                s.hozonsaki, u"フォルダ「%1」を作れませんでした。%2"_s.arg(
                                 QDir::toNativeSeparators(failed), made.reason));
            return result;
        }
    }

    const QString path = plan.path();
    // Both or neither: the first file's bytes as they were, to put back
    // when the second cannot be written.
    QByteArray before;
    if (companion) {
        if (const platform::FileResult read = platform::readWholeFile(path, before); !read) {
            result.status = FinishResult::Status::ReadmeFailed;
            result.failure = read;
            return result;
        }
    }
    const platform::FileResult written = platform::writeWholeFile(path, bytes);
    if (!written) {
        result.status = FinishResult::Status::ReadmeFailed;
        result.failure = written;
        return result;
    }
    if (companion) {
        const platform::FileResult second =
            platform::writeWholeFile(companion->path(), companion->update().bytes);
        if (!second) {
            const platform::FileResult restored = platform::writeWholeFile(path, before);
            result.status = FinishResult::Status::ReadmeFailed;
            result.failure = second;
            if (!restored)
                result.failure.reason +=
                    u"（「%1」は更新したまま、元に戻せませんでした: %2）"_s.arg(
                        QDir::toNativeSeparators(path), restored.reason);
            return result;
        }
        result.writtenCompanion = companion->path();
    }
    result.writtenReadme = path;
    result.updated = update;
    if (plan.atOpened()) {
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
