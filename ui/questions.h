#pragma once

// Every question and message the program puts to the user. Each one is a
// pure function that builds its text (tests read them without a window) and
// a function that shows it over a parent window and returns the answer.
// A question takes a small struct of what it tells and answers with an enum,
// so that a new detail or a new button is one field or one enumerator more.

#include "document/kanryou.h"
#include "platform/savefile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tsuzuri {

/// The destination does not exist: Finish offers to create it.
enum class MissingDestinationAnswer {
    Create, ///< 作成する: make the folder and its missing parents, then go on
    Back,   ///< 戻る (also Enter and Escape): write nothing
};

/// The question's text: the folder, the folders it would make, the choice.
QString missingDestinationText(const MissingDestination &missing);
/// Asks it in the box "missingDestinationQuestion" with the buttons
/// "create" and "back".
MissingDestinationAnswer askMissingDestination(QWidget *parent, const MissingDestination &missing);

/// Characters of the read-me or the template that the file's code page has
/// no place for: they would be written as "?".
struct UnmappableCharacters
{
    /// The characters as Finish found them, with where each stands.
    QList<UnmappableCharacter> characters;
    /// The read-me's format loses some of them where UTF-8 text would not:
    /// the question offers "UTF-8で保存".
    bool offerUtf8 = false;
};

/// The question about @p characters for a read-me in the format @p combo8.
/// It offers "UTF-8で保存" where UTF-8 text helps: the read-me itself would
/// lose one of them, and its format is one that loses characters and
/// writes files of UTF-8 text's extension (so the file keeps its name).
/// What only the template loses stays lost either way.
UnmappableCharacters unmappableQuestion(const QList<UnmappableCharacter> &characters,
                                        const QString &combo8);

enum class UnmappableAnswer {
    Write,    ///< 書き込む: write them as "?"
    Back,     ///< 戻る (also Enter and Escape): write nothing
    SaveUtf8, ///< UTF-8で保存: write the read-me as UTF-8 text, which holds them
};

/// The question's text: each character with its code points and the fields
/// and headings it stands in, each with the files that would lose it, then
/// the question.
QString unmappableText(const UnmappableCharacters &question);
/// The line under the question that says what "UTF-8で保存" does; empty
/// when it is not offered.
QString unmappableUtf8Text(const UnmappableCharacters &question);
/// Asks it in the box "unmappableQuestion" with the buttons "write",
/// "utf8" (when offered) and "back".
UnmappableAnswer askUnmappable(QWidget *parent, const UnmappableCharacters &question);

/// The read-me Finish would write exists already: what it offers is
/// ExistingReadme (update, when the file can be updated; replace; back).
/// What the question about an existing file says of a read-me not in the
/// program's layout: that it is taken up, where the header or list goes, and
/// the lines the update replaces.
QString adoptionText(const ReadmeAdoption &adoption);

/// The lines of a read-me taken up that the user may untick, from @p found
/// (the adoption with nothing unticked): the headings and facts of a text
/// read-me, the facts of a Markdown one, whose headings are the file's own.
QList<AdoptedLine> untickableLines(const ReadmeAdoption &found);
/// One line of the list: its number, its text and what it was taken as.
QString untickableLineText(const AdoptedLine &line);
/// Lists untickableLines() of @p found in the dialog "untakenQuestion",
/// each a checkable item of the list "adoptedLines", ticked unless
/// @p untaken holds its line, with the buttons OK and キャンセル. Returns the
/// lines left unticked, ascending; nothing when cancelled.
std::optional<QList<int>> askUntaken(QWidget *parent, const ReadmeAdoption &found,
                                     const QList<int> &untaken);
QString existingText(const ExistingReadme &existing);
/// Asks it in the box "existingQuestion" with the buttons "update" (only
/// for a file that can be updated), "updateBoth" (両方を更新する, when it can
/// and ExistingReadme::companion names the other read-me), "replace" and
/// "back".
ExistingAnswer askExisting(QWidget *parent, const ExistingReadme &existing);

/// The label of the prompt of "追加", which asks for a heading to add.
QString headingPromptText();
/// Asks for a heading in a modal prompt with a text box and the buttons
/// "OK" and "キャンセル". The answer exactly as typed; none for キャンセル or
/// Escape, and none when the prompt went with @p parent while it was open
/// (a handler that ran meanwhile may close the window).
std::optional<QString> askHeading(QWidget *parent);

/// The read-me opened into the wizard is no longer at @p path (another
/// program moved or deleted it): Finish would write a fresh one there.
QString openedGoneText(const QString &path);
/// Asks it in the box "openedGoneQuestion" with the buttons "write" and
/// "back"; true writes.
bool askOpenedGone(QWidget *parent, const QString &path);

/// A fresh read-me carries the text of the read-me opened from @p from, but
/// @p lines of it hold bytes that do not decode, which cannot be carried.
QString undecodableText(const QString &from, const QList<ReadmeLine> &lines);
/// Asks it in the box "undecodableQuestion" with the buttons "write" and
/// "back"; true writes.
bool askUndecodable(QWidget *parent, const QString &from, const QList<ReadmeLine> &lines);

/// The settings differ from those the wizard started with (or last loaded
/// from a template or read-me): キャンセル, the close box and Escape ask first.
QString discardText();
/// Asks it in the box "discardQuestion" with the buttons "discard" (終了する)
/// and "back" (戻る, also Enter and Escape); true discards.
bool askDiscard(QWidget *parent);

/// Opening a read-me or loading a template while the settings differ from
/// those the wizard started with (or last loaded): what was typed would be
/// replaced.
QString replaceInputText();
/// Asks it in the box "replaceInputQuestion" with the buttons "load"
/// (読み込む) and "back" (戻る, also Enter and Escape); true loads.
bool askReplaceInput(QWidget *parent);

/// What a Finish wrote, for the word the wizard says before it ends.
struct FinishedReport
{
    /// The read-me written.
    QString readme;
    /// It was written as an update of the file that stood there.
    bool updated = false;
    /// The template written; empty when none was.
    QString templateFile;
    /// The project's read-me of the other format, updated along; empty when
    /// none was.
    QString companion = {};
};

/// The word's text: each file written, with its folder.
QString finishedText(const FinishedReport &report);
/// The folder that "フォルダを開く" opens: the read-me's.
QString finishedFolder(const FinishedReport &report);
/// Says it in the box "finishedMessage" with the buttons "openFolder"
/// (フォルダを開く) and "ok" (OK, also Enter and Escape). フォルダを開く hands
/// the folder to @p openFolder (the system's file manager, through
/// QDesktopServices, when none is given) and says so when that fails, as it
/// does on a system without a desktop.
void showFinished(QWidget *parent, const FinishedReport &report,
                  const std::function<bool(const QString &)> &openFolder = {});
/// The warning when the folder could not be opened.
QString openFolderFailureText(const QString &folder);

/// What went wrong in a Finish that returned; empty when nothing did (an
/// empty destination, going back, the program ended).
QString finishFailureText(const FinishResult &result);
/// Shows finishFailureText() as a warning; nothing when it is empty.
void showFinishFailure(QWidget *parent, const FinishResult &result);

/// A read-me that could not be opened into the wizard.
QString readmeOpenFailureText(const platform::FileResult &result);
void showReadmeOpenFailure(QWidget *parent, const platform::FileResult &result);

/// The command line names @p readmeCount read-mes, more than the one the
/// wizard can open; it starts without any.
QString commandLineErrorText(qsizetype readmeCount);
void showCommandLineError(QWidget *parent, qsizetype readmeCount);

/// The template @p name of the template dialog that could not be loaded.
QString templateLoadFailureText(const QString &name, const platform::FileResult &result);
void showTemplateLoadFailure(QWidget *parent, const QString &name,
                             const platform::FileResult &result);

} // namespace tsuzuri
