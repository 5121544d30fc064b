#pragma once

#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tsuzuri {

/// What the Finish action needs of the layers above it. Every hook may be
/// left empty; the comment says what an empty one does.
struct FinishHooks
{
    /// sakusei: composes the record into the preview and returns the text
    /// the preview then holds. Empty: composeReadme().
    std::function<QString(const settei &)> compose;
    /// Asked once, before anything is written, with the characters that code
    /// page 932 cannot hold; true writes anyway ("?" in their place), false
    /// goes back. Empty: write anyway.
    std::function<bool(const QStringList &)> confirmUnmappable;
    /// Why the record's template cannot be saved (its title cannot name a
    /// file), asked before anything is written when Check1 is on. Empty
    /// hook or empty answer: it can.
    std::function<QString(const settei &)> templateRefusal;
    /// tmpsaku. Empty: no template is written.
    std::function<platform::FileResult(const settei &)> saveTemplate;
    /// Ends the program. Empty: platform::endProgram().
    std::function<void()> endProgram;
};

/// How a Finish went.
struct FinishResult
{
    enum class Status {
        EmptyDestination, ///< nothing done: the destination was empty
        GoneBack,         ///< the user chose not to write unmappable characters
        TemplateRefused,  ///< nothing written: the title cannot name a template
        ReadmeFailed,     ///< the read-me could not be written; an older one is as it was
        TemplateFailed,   ///< the read-me was written, the template could not be
        Ended,            ///< everything written and the program ended
    };
    Status status = Status::EmptyDestination;
    /// For ReadmeFailed, TemplateFailed and TemplateRefused: the file and the reason.
    platform::FileResult failure;
    /// The read-me's path once it has been written (TemplateFailed and
    /// Ended), so that a template failure can say the read-me is safe.
    QString writtenReadme;
};

/// The read-me's path: the destination, the file name and ".txt", as given.
QString readmePath(const settei &s);

/// kanryou, the Finish action. Returns at once when hozonsaki is empty.
/// Otherwise completes hozonsaki with the separator of @p rules (the only
/// field it changes), writes the composed text in code page 932 and one more
/// CR LF to readmePath(), then the template when Check1 is on, then ends the
/// program. A failure ends nothing and is returned for the window to show.
FinishResult kanryou(settei &s, const platform::PathRules &rules, const FinishHooks &hooks);

} // namespace tsuzuri
