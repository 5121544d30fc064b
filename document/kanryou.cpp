// The Finish action; see kanryou.h. Asking and carrying out are apart:
// every question is answered before the first byte is written, and what is
// written (the read-mes and the template) goes through the one writer, all
// or none, as the commands for scripts write too.
#include "document/kanryou.h"

#include "document/readmeformat.h"
#include "platform/programend.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

using Status = FinishResult::Status;

FinishResult resultOf(Status status, const platform::FileResult &failure = {})
{
    FinishResult result;
    result.status = status;
    result.failure = failure;
    return result;
}

// The questions of one Finish, asked in their order. Each step goes on
// (true) or says why the Finish stops (false, with decision_.stop set).
class Asking
{
public:
    Asking(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
           ReadmeReadings *readings)
        : s_(s), rules_(rules), hooks_(hooks), readings_(readings ? readings : &once_),
          plan_(planFinish(s, rules, readings_))
    {
    }

    FinishDecision run()
    {
        if (plan_.emptyDestination()) {
            decision_.stop = resultOf(Status::EmptyDestination);
            return decision_;
        }
        s_.hozonsaki = plan_.record().hozonsaki;
        if (refuseNames() && askAboutDestination() && refuseTemplateName() &&
            askAboutStandingFile() && askAboutUndecodable() && askAboutLostCharacters() &&
            takeChosenFormat() && takeTemplate())
            listFiles();
        return decision_;
    }

private:
    bool stop(Status status, const platform::FileResult &failure = {})
    {
        decision_.stop = resultOf(status, failure);
        return false;
    }

    // The file of the answer given: the update, or a fresh read-me.
    const PlannedFile &chosenFile() const { return update_ ? plan_.update() : plan_.fresh(); }

    // A name that cannot make a file is refused before anything is asked.
    bool refuseNames()
    {
        if (const platform::FileResult refused = finishNameRefusal(plan_, rules_); !refused)
            return stop(Status::NameRefused, refused);
        return true;
    }

    // A destination that is not there yet is the first thing to settle:
    // every later question is about writing into it. It is made only once
    // nothing else stops the Finish, just before the files are written.
    bool askAboutDestination()
    {
        if (!hooks_.createDestination || plan_.foldersToCreate().isEmpty())
            return true;
        if (!plan_.missingDrive().isEmpty())
            return stop(Status::DestinationFailed,
                        platform::FileResult::failure(
                            s_.hozonsaki, u"ドライブ「%1」がありません。"_s.arg(
                                              QDir::toNativeSeparators(plan_.missingDrive()))));
        if (!hooks_.createDestination({s_.hozonsaki, plan_.foldersToCreate()}))
            return stop(Status::GoneBack);
        decision_.destinationFolders = plan_.foldersToCreate();
        return true;
    }

    bool refuseTemplateName()
    {
        if (!s_.Check1 || !hooks_.templateRefusal)
            return true;
        if (const QString refusal = hooks_.templateRefusal(s_); !refusal.isEmpty())
            return stop(Status::TemplateRefused,
                        platform::FileResult::failure(s_.title + u".tmp"_s, refusal));
        return true;
    }

    // A file already at the path is asked about, and what the user was
    // shown is what must still stand there when it is replaced.
    bool askAboutStandingFile()
    {
        switch (plan_.standing()) {
        case FinishPlan::Standing::Readme:
        case FinishPlan::Standing::OtherFile: {
            ExistingReadme existing = plan_.existing();
            // The project's read-me of the other format is offered along.
            std::optional<FinishPlan> other = companionPlan(plan_, rules_, readings_);
            if (other)
                existing.companion = other->path();
            // A file that is no read-me was read for no bytes of the plan:
            // it is taken as it stands when the user is asked about it.
            expected_ = plan_.standing() == FinishPlan::Standing::Readme
                            ? platform::FileExpectation::holdingDigest(plan_.readFingerprint())
                            : platform::expectationOfNow(plan_.path());
            const ExistingAnswer answer =
                hooks_.askExisting ? hooks_.askExisting(existing) : ExistingAnswer::Replace;
            const bool updating =
                answer == ExistingAnswer::Update || answer == ExistingAnswer::UpdateBoth;
            if (answer == ExistingAnswer::Back || (updating && !existing.updatable) ||
                (answer == ExistingAnswer::UpdateBoth && !other))
                return stop(Status::GoneBack);
            update_ = updating;
            if (answer == ExistingAnswer::UpdateBoth)
                companion_ = std::move(other);
            break;
        }
        case FinishPlan::Standing::OpenedIsGone:
            if (hooks_.confirmOpenedGone && !hooks_.confirmOpenedGone(plan_.path()))
                return stop(Status::GoneBack);
            expected_ = platform::FileExpectation::absent();
            break;
        case FinishPlan::Standing::Nothing:
            expected_ = platform::FileExpectation::absent();
            break;
        }
        if (hooks_.planned)
            hooks_.planned(plan_);
        return true;
    }

    bool askAboutUndecodable()
    {
        const PlannedFile &file = chosenFile();
        if (!file.undecodable.isEmpty() && hooks_.confirmUndecodable &&
            !hooks_.confirmUndecodable(plan_.carriedFrom(), file.undecodable))
            return stop(Status::GoneBack);
        return true;
    }

    // Both read-mes are asked about at once: what either loses. Where each
    // character stands is worked out only when one is lost.
    bool askAboutLostCharacters()
    {
        const PlannedFile *file = &chosenFile();
        PlannedFile both;
        if (companion_) {
            both = *file;
            for (const QString &c : companion_->update().lost)
                if (!both.lost.contains(c))
                    both.lost << c;
            file = &both;
        }
        if ((!file->lost.isEmpty() || plan_.templateLoses()) && hooks_.confirmUnmappable)
            answer_ = hooks_.confirmUnmappable(plan_.unmappable(*file));
        if (!answer_.write)
            return stop(Status::GoneBack);
        bytes_ = chosenFile().bytes;
        return true;
    }

    // An answer that switches the format (UTF-8で保存) plans again in it,
    // which for an update carries the author's lines over into its own
    // encoding.
    bool takeChosenFormat()
    {
        if (answer_.format.isEmpty() || answer_.format == s_.Combo8)
            return true;
        // The question was about this path: a format that writes elsewhere
        // would skip the question about the file there.
        const ReadmeFormat &chosen = readmeFormat(answer_.format);
        if (chosen.name() != answer_.format || chosen.extension() != plan_.format().extension())
            return stop(Status::GoneBack);
        s_.Combo8 = answer_.format;
        const FinishPlan again = planFinish(s_, rules_, readings_);
        if (update_ && again.standing() != FinishPlan::Standing::Readme) {
            platform::FileResult failure = again.reading();
            if (failure)
                failure = platform::FileResult::failure(
                    plan_.path(),
                    platform::fileFailureReason(platform::FileFailure::ChangedMeanwhile, {}),
                    platform::FileFailure::ChangedMeanwhile);
            return stop(Status::ReadmeFailed, failure);
        }
        if (hooks_.planned)
            hooks_.planned(again);
        // What the user was told about stays told: the template keeps its
        // "?", and the read-me's own characters are asked about no more. The
        // file is still expected as the first plan found it.
        bytes_ = update_ ? again.update().bytes : again.fresh().bytes;
        return true;
    }

    bool takeTemplate()
    {
        if (!s_.Check1 || !hooks_.templateFile)
            return true;
        platform::FileToWrite file;
        if (const platform::FileResult refused = hooks_.templateFile(s_, file); !refused)
            return stop(Status::TemplateRefused, refused);
        if (file.path.isEmpty())
            return true;
        if (const QString folder = QFileInfo(file.path).path(); !QFileInfo(folder).isDir())
            decision_.templateFolder = folder;
        decision_.templatePath = file.path;
        template_ = std::move(file);
        return true;
    }

    void listFiles()
    {
        decision_.destination = s_.hozonsaki;
        decision_.readme = plan_.path();
        decision_.updated = update_;
        decision_.atOpened = plan_.atOpened();
        decision_.files.append({plan_.path(), bytes_, expected_});
        if (companion_) {
            decision_.companion = companion_->path();
            decision_.files.append(
                {companion_->path(), companion_->update().bytes,
                 platform::FileExpectation::holdingDigest(companion_->readFingerprint())});
        }
        if (!template_.path.isEmpty())
            decision_.files.append(template_);
    }

    settei &s_;
    const platform::PathRules &rules_;
    const FinishHooks &hooks_;
    ReadmeReadings once_;
    ReadmeReadings *readings_;
    FinishPlan plan_;
    std::optional<FinishPlan> companion_;
    bool update_ = false;
    platform::FileExpectation expected_;
    UnmappableDecision answer_;
    QByteArray bytes_;
    platform::FileToWrite template_;
    FinishDecision decision_;
};

// The folders a carrying out made, to be taken away again when its files
// cannot be written: a failed Finish leaves no new folder.
class MadeFolders
{
public:
    // Makes @p folder with its missing parents.
    platform::FileResult make(const QString &folder)
    {
        QStringList missing;
        QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        while (!QFileInfo::exists(at)) {
            missing.prepend(at);
            const QString parent = QFileInfo(at).absolutePath();
            if (parent == at)
                break;
            at = parent;
        }
        const platform::FileResult made = platform::makeFolders(folder);
        for (const QString &path : std::as_const(missing))
            if (QFileInfo(path).isDir())
                made_ << path;
        return made;
    }

    // Innermost first; a folder that holds anything stays.
    void takeAway()
    {
        for (auto folder = made_.crbegin(); folder != made_.crend(); ++folder)
            QDir().rmdir(*folder);
        made_.clear();
    }

private:
    QStringList made_;
};

std::optional<FinishResult> makeDestination(const FinishDecision &decision, MadeFolders &made)
{
    if (decision.destinationFolders.isEmpty())
        return std::nullopt;
    const platform::FileResult result = made.make(decision.destination);
    if (result)
        return std::nullopt;
    QString failed = decision.destinationFolders.constLast();
    for (const QString &folder : decision.destinationFolders) {
        if (!QFileInfo(folder).isDir()) {
            failed = folder;
            break;
        }
    }
    return resultOf(
        Status::DestinationFailed,
        platform::FileResult::failure(decision.destination,
                                      u"フォルダ「%1」を作れませんでした。%2"_s.arg(
                                          QDir::toNativeSeparators(failed), result.reason)));
}

std::optional<FinishResult> makeTemplateFolder(const FinishDecision &decision, MadeFolders &made)
{
    if (decision.templateFolder.isEmpty())
        return std::nullopt;
    const platform::FileResult result = made.make(decision.templateFolder);
    if (result)
        return std::nullopt;
    return resultOf(Status::TemplateFailed,
                    platform::FileResult::failure(
                        decision.templatePath,
                        u"テンプレートのフォルダ「%1」を作れません。%2"_s.arg(
                            QDir::toNativeSeparators(decision.templateFolder), result.reason),
                        result.kind));
}

// The read-me opened into the settings is now what was just written: a
// second Finish must not take its own bytes for another program's.
void takeAsOpened(settei &s, const FinishDecision &decision)
{
    if (!decision.atOpened || decision.files.isEmpty())
        return;
    s.opened.path = decision.readme;
    s.opened.name = QFileInfo(decision.readme).fileName();
    s.opened.fingerprint = readmeFingerprint(decision.files.constFirst().bytes);
}

} // namespace

FinishDecision askFinish(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
                         ReadmeReadings *readings)
{
    return Asking(s, rules, hooks, readings).run();
}

FinishResult carryOut(const FinishDecision &decision)
{
    if (decision.stop)
        return *decision.stop;
    MadeFolders made;
    std::optional<FinishResult> failed = makeDestination(decision, made);
    if (!failed)
        failed = makeTemplateFolder(decision, made);
    if (!failed) {
        if (const platform::FileResult written = platform::writeFiles(decision.files); !written) {
            const bool templateFailed =
                !decision.templatePath.isEmpty() && written.path == decision.templatePath;
            failed =
                resultOf(templateFailed ? Status::TemplateFailed : Status::ReadmeFailed, written);
        }
    }
    if (failed) {
        made.takeAway();
        return *failed;
    }
    FinishResult result = resultOf(Status::Written);
    result.writtenReadme = decision.readme;
    result.updated = decision.updated;
    result.writtenCompanion = decision.companion;
    result.writtenTemplate = decision.templatePath;
    return result;
}

FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
                     ReadmeReadings *readings)
{
    const FinishDecision decision = askFinish(s, rules, hooks, readings);
    FinishResult result = carryOut(decision);
    if (result.status != Status::Written)
        return result;
    takeAsOpened(s, decision);
    if (hooks.endProgram)
        hooks.endProgram();
    else
        platform::endProgram();
    result.status = Status::Ended;
    return result;
}

} // namespace tsuzuri
