#pragma once

#include "document/finishplan.h"
#include "document/readmetypes.h"
#include "document/settei.h"
#include "platform/filewriter.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tsuzuri {

/// The answers to that question.
enum class ExistingAnswer {
    Update,  ///< 更新する: the new header and sections, the author's text kept
    Replace, ///< 上書きする: a fresh read-me in its place
    Back,    ///< 戻る: write nothing
    /// 両方を更新する: update the file and, with the same settings, the
    /// project's read-me of the other format (ExistingReadme::companion);
    /// both are written or neither.
    UpdateBoth,
};

/// The answer to the question about characters that would become "?".
struct UnmappableDecision
{
    /// true writes them as "?", false goes back and writes nothing: the
    /// answers of a hook that returns a bool.
    UnmappableDecision(bool write = true) : write(write) {}
    /// Writes the read-me in the format @p combo8 instead, one that holds the
    /// characters and whose files have the same extension ("UTF-8 (.txt)"
    /// for "Shift_JIS (.txt)"): Finish sets Combo8 to it and writes.
    static UnmappableDecision writeAs(const QString &combo8)
    {
        UnmappableDecision decision(true);
        decision.format = combo8;
        return decision;
    }

    bool write = true;
    /// The Combo8 to write the read-me in; empty: the record's own.
    QString format;
};

/// What the Finish action needs of the layers above it. Every hook may be
/// left empty; the comment says what an empty one does.
struct FinishHooks
{
    /// sakusei: told, once the file has been asked about and before the
    /// characters are, what is about to be written, so that the preview
    /// shows it; told again when an answer changes the plan. Empty: nothing
    /// is shown.
    std::function<void(const FinishPlan &)> planned;
    /// Asked first of all, when hozonsaki names nothing that exists: true
    /// goes on and creates it with its parents once nothing else stops the
    /// Finish, just before the read-me is written; false goes back and
    /// writes nothing. Not asked when its drive is not there, which Finish
    /// reports as DestinationFailed. Empty: go on without creating it, so
    /// the writer fails.
    std::function<bool(const MissingDestination &)> createDestination;
    /// Asked once, before anything is written, with the characters that code
    /// page 932 cannot hold (in the read-me when its format can lose any, see
    /// ReadmeFormat::mayLoseCharacters, and in the template), with where each
    /// stands (unmappablePlaces()); true writes anyway ("?" in their place),
    /// false goes back; the answer may also switch the read-me to another
    /// format (UnmappableDecision::writeAs). Empty: write anyway.
    std::function<UnmappableDecision(const QList<UnmappableCharacter> &)> confirmUnmappable;
    /// Why the record's template cannot be saved (its title cannot name a
    /// file), asked before anything is written when Check1 is on. Empty
    /// hook or empty answer: it can.
    std::function<QString(const settei &)> templateRefusal;
    /// Asked once when a plain file already stands at the read-me's path,
    /// after the title check and before the characters that code page 932
    /// cannot hold are asked about, so that question covers what is to be
    /// written. Empty: replace the file. Update for a file that cannot be
    /// updated counts as Back.
    std::function<ExistingAnswer(const ExistingReadme &)> askExisting;
    /// Asked, in place of askExisting, when the read-me opened into the
    /// settings is gone from its path (moved or deleted since), with that
    /// path; true writes a fresh read-me there, false goes back. Empty: write.
    std::function<bool(const QString &)> confirmOpenedGone;
    /// Asked before the characters are, when the fresh read-me carries the
    /// text of the read-me opened into the settings (FinishPlan::carriedFrom())
    /// and lines of it hold bytes that did not decode, with that file and
    /// those lines: true writes them with U+FFFD in place of those bytes,
    /// false goes back. Empty: write.
    std::function<bool(const QString &, const QList<ReadmeLine> &)> confirmUndecodable;
    /// The template that tmpsaku would save (templateToWrite()), asked for
    /// when Check1 is on, once every question has been answered: its path
    /// and bytes, written with the read-me, all or none (the folder it goes
    /// in made first when missing). A failure goes back as TemplateRefused.
    /// Empty hook, or a file without a path: no template is written.
    std::function<platform::FileResult(const settei &, platform::FileToWrite &)> templateFile;
    /// Ends the program. Empty: platform::endProgram().
    std::function<void()> endProgram;
};

/// How a Finish went.
struct FinishResult
{
    enum class Status {
        EmptyDestination,  ///< nothing done: the destination was empty
        GoneBack,          ///< the user chose to go back before anything was written
        DestinationFailed, ///< nothing written: the destination (or its drive) could not be created
        TemplateRefused,   ///< nothing written: the title cannot name a template
        NameRefused,       ///< nothing written: a name cannot make a file (finishNameRefusal())
        /// nothing written: a read-me could not be written, or another
        /// program changed one since it was read (failure.kind is then
        /// platform::FileFailure::ChangedMeanwhile); every file is as it was
        ReadmeFailed,
        /// nothing written: the template (or its folder) could not be
        /// written, so the read-me was not written either
        TemplateFailed,
        Ended,   ///< everything written and the program ended
        Written, ///< everything written; the program not ended (carryOut())
    };
    Status status = Status::EmptyDestination;
    /// For ReadmeFailed, TemplateFailed, TemplateRefused, NameRefused and
    /// DestinationFailed: the file (the folder) and the reason.
    platform::FileResult failure;
    /// The read-me's path once it has been written (Written and Ended).
    QString writtenReadme;
    /// Whether the read-me was written as an update of the file it replaced.
    bool updated = false;
    /// The project's read-me of the other format, updated with it
    /// (UpdateBoth); empty otherwise.
    QString writtenCompanion;
    /// The template written along with the read-me; empty for none.
    QString writtenTemplate;
};

/// What Finish decided once every question was answered, and so everything
/// carryOut() does: the folders to make and the files to write, each with
/// its bytes and what must still stand at its path (nothing where nothing
/// stood, the bytes read where a file was read).
struct FinishDecision
{
    /// Set when Finish stops without writing anything, with why; unset, the
    /// decision is carried out.
    std::optional<FinishResult> stop;
    /// hozonsaki as completed, under which a folder that cannot be made is
    /// reported, and the folders to make for it, outermost first.
    QString destination;
    QStringList destinationFolders;
    /// The template folder when it is to be made; empty otherwise.
    QString templateFolder;
    /// Every file, written all or none: the read-me, then the project's
    /// read-me of the other format (UpdateBoth), then the template.
    QList<platform::FileToWrite> files;
    /// Which of the files is which, for the result; empty for none.
    QString readme;
    QString companion;
    QString templatePath;
    /// Whether the read-me is written as an update of the file there.
    bool updated = false;
    /// Whether the read-me is written where the read-me opened into the
    /// settings was.
    bool atOpened = false;
};

/// The asking half of Finish: plans @p s (through @p readings when given,
/// so that a file the preview has read is not read again while it stays as
/// it was) and asks the plan's questions through @p hooks, in this order:
/// names that cannot make a file are refused, a missing destination is
/// offered to be created, a title that cannot name the template is refused
/// (Check1), a file at readmePath() or one whose name differs from it only
/// in case is asked about (or, where the opened read-me is gone, whether to
/// write afresh), then lines that did not decode and characters that would
/// become "?". Writes nothing. Completes hozonsaki with the separator of
/// @p rules and takes the format an answer switches to (the only fields it
/// changes). Returns the files to write, or why nothing is written.
FinishDecision askFinish(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
                         ReadmeReadings *readings = nullptr);

/// The carrying out of Finish, which the commands for scripts share: makes
/// the folders of @p decision and writes all its files through
/// platform::writeFiles(), all or none. A folder that cannot be made is
/// DestinationFailed (TemplateFailed for the template's); a file that cannot
/// be written, or that another program changed since it was read, is
/// ReadmeFailed (TemplateFailed for the template), and the folders made for
/// it are taken away again. Written once every file is in place. Ends
/// nothing.
FinishResult carryOut(const FinishDecision &decision);

/// kanryou, the Finish action: askFinish(), carryOut() of what it decided,
/// then the program ends. Returns at once when hozonsaki is empty. A
/// decision not to write and a failure end nothing and are returned for the
/// window to show. Once the read-me opened into @p s has been written,
/// s.opened is that file as written, so that a second Finish takes it for
/// its own.
FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks,
                     ReadmeReadings *readings = nullptr);

} // namespace tsuzuri
