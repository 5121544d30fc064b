#pragma once

#include "document/readmetypes.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tsuzuri {

/// What Finish found at the read-me's path, for the question it asks before
/// replacing a file.
struct ExistingReadme
{
    QString path;
    /// Whether the file is a read-me in this program's layout, so that it
    /// can be updated with the author's text kept.
    bool updatable = false;
    /// For a file that cannot be updated: why (with the line where the
    /// layout stops).
    QString whyNot;
    /// Old headings that the settings no longer name and whose sections
    /// hold text: an update keeps them after the new sections.
    QStringList kept;
    /// Old headings that the settings no longer name and whose sections
    /// hold only empty lines: an update drops them.
    QStringList dropped;
    /// The Combo8 entry of the format the file is in now; an update writes
    /// it in the chosen format (for text, the chosen encoding).
    QString fileFormat;
    /// The path Finish was to write when the file found differs from it
    /// only in case (the file found is the one asked about and written);
    /// empty otherwise.
    QString askedFor;
    /// The file is where the read-me opened into the settings was, but its
    /// bytes are no longer the ones opened: another program replaced or
    /// changed it.
    bool changedSinceOpened = false;
    /// The ruling, header rows and headings that hold bytes which do not
    /// decode, with their line numbers; an update keeps them as they are
    /// unless their text is changed.
    QList<ReadmeLine> undecodable;
    /// For a file in which no heading line was found: lines that look like
    /// headings all the same. An update keeps all their text after the new
    /// header, before the headings of the settings.
    QList<ReadmeLine> headingLike;
    /// The file is UTF-16 (Notepad's "Unicode"), which no Combo8 entry
    /// writes: an update keeps it UTF-16 whatever the chosen text format.
    bool staysUtf16 = false;
};

/// The answers to that question.
enum class ExistingAnswer {
    Update,  ///< 更新する: the new header and sections, the author's text kept
    Replace, ///< 上書きする: a fresh read-me in its place
    Back,    ///< 戻る: write nothing
};

/// hozonsaki names nothing that exists: Finish offers to create it.
struct MissingDestination
{
    /// hozonsaki as Finish completed it.
    QString folder;
    /// The folders that creating it makes, outermost first, as absolute
    /// paths: the destination and each of its missing parents.
    QStringList created;
};

/// One place where a character that code page 932 cannot hold stands, and
/// which of the files Finish writes would hold "?" there.
struct UnmappablePlace
{
    /// The settei field ("title", "Combo1", "List1", ...). Empty for text of
    /// the read-me that no field holds: what an update keeps of the old file.
    QString field;
    /// For List1 and List2: the heading it stands in.
    QString heading;
    bool readme = false;     ///< the read-me would lose it
    bool inTemplate = false; ///< the template would lose it
};

/// A character that code page 932 cannot hold, with every place it stands.
struct UnmappableCharacter
{
    QString character;
    /// In page order (page 1's fields first, List1 and List2 entry by
    /// entry), the read-me's own text last.
    QList<UnmappablePlace> places;
};

/// Where the characters that will become "?" stand. @p readmeLoses are the
/// characters the read-me's bytes lose, as the encoder reported them; the
/// template, when @p templateWritten, loses every character of the fields it
/// holds that code page 932 cannot hold. The characters come in the order of
/// @p readmeLoses, then those only the template loses; a field that neither
/// file writes (Combo7 names the file, which the system stores in Unicode;
/// Combo5 is written only as one of its choices) gives no place.
QList<UnmappableCharacter> unmappablePlaces(const settei &s, const QStringList &readmeLoses,
                                            bool templateWritten);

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
    /// sakusei: composes the record into the preview and returns the text
    /// the preview then holds, in the record's format (Combo8). Empty: the
    /// format's own composition.
    std::function<QString(const settei &)> compose;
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
    /// tmpsaku. Empty: no template is written.
    std::function<platform::FileResult(const settei &)> saveTemplate;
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
        ReadmeFailed,      ///< the read-me could not be written; an older one is as it was
        TemplateFailed,    ///< the read-me was written, the template could not be
        Ended,             ///< everything written and the program ended
    };
    Status status = Status::EmptyDestination;
    /// For ReadmeFailed, TemplateFailed, TemplateRefused and
    /// DestinationFailed: the file (the folder) and the reason.
    platform::FileResult failure;
    /// The read-me's path once it has been written (TemplateFailed and
    /// Ended), so that a template failure can say the read-me is safe.
    QString writtenReadme;
    /// Whether the read-me was written as an update of the file it replaced.
    bool updated = false;
};

/// kanryou, the Finish action. Returns at once when hozonsaki is empty.
/// Otherwise completes hozonsaki with the separator of @p rules (the only
/// field it changes), offers to create it when it does not exist, asks
/// before replacing a file at readmePath() or one whose name differs from it
/// only in case (which it then writes), asks before writing afresh where the
/// opened read-me is gone, writes the composed text in the format Combo8
/// names (or, for an update, the old file updated into that format), then the
/// template when Check1 is on, then ends the program. A failure ends nothing
/// and is returned for the window to show.
FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks);

} // namespace tsuzuri
