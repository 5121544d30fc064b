#pragma once

// The one writer: every file the program writes (read-mes and templates, one
// or several at a time) goes through writeFiles(), so that all of them are
// written or none is, at every step.

#include "platform/savefile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tsuzuri::platform {

/// What a file's target must be just before it is replaced: what the plan
/// that made the bytes saw there. A target that is no longer so was changed
/// by another program in the meantime (an editor saved it) and is not
/// overwritten.
struct FileExpectation
{
    enum class Kind {
        Any,     ///< whatever stands there is replaced
        Absent,  ///< nothing stood there: a file found now is another program's
        Holding, ///< the file held the bytes whose SHA-256 digest is digest
    };
    Kind kind = Kind::Any;
    /// For Holding: the SHA-256 digest of the bytes the file held.
    QByteArray digest;

    static FileExpectation any() { return {}; }
    static FileExpectation absent() { return {Kind::Absent, {}}; }
    /// The file holds @p bytes.
    static FileExpectation holding(const QByteArray &bytes);
    /// The file holds the bytes whose SHA-256 digest is @p sha256.
    static FileExpectation holdingDigest(const QByteArray &sha256)
    {
        return {Kind::Holding, sha256};
    }
};

/// One file to write: its path, its whole new content and what must stand
/// at the path just before it is replaced.
struct FileToWrite
{
    QString path;
    QByteArray bytes;
    FileExpectation expected;
};

/// What stands at @p path now, as an expectation: absent when no file is
/// there, otherwise the digest of its bytes. For a file the plan did not
/// read, taken when the user is shown what is to be replaced.
FileExpectation expectationOfNow(const QString &path);

/// Writes every file of @p files, all or none, in four steps:
/// 1. each new file is staged beside its target, complete and flushed to the
///    disk (a short write, as on a full disk, is a failure), with the
///    target's mode and, where this process may set them, its owner and
///    group;
/// 2. each target is checked against its expectation: a target that another
///    program changed, made or removed since it was read fails the write;
/// 3. each target is replaced by its staged file in one rename, the old file
///    kept aside under a hidden name until every replacement succeeded;
/// 4. the old files are removed; should a replacement fail, the ones already
///    replaced are put back instead.
/// Whatever happens, no staged or kept-aside file is left behind. A symbolic
/// link stays a link: the file it leads to is replaced. A file with other
/// hard links is refused (its other names would keep the old content, and
/// writing it in place would give up replacing it in one step), as is a
/// read-only one. The result names the first file that failed (its path as
/// given) and the reason, in Japanese for the common ones (FileFailure).
FileResult writeFiles(const QList<FileToWrite> &files);

/// Writes @p bytes as the whole content of @p path: writeFiles() of that one
/// file, whatever stands there now. An older file stays as it was unless the
/// new one is complete, and no cut file is ever left.
FileResult writeWholeFile(const QString &path, const QByteArray &bytes);

/// The steps of writeFiles() that a test can make fail.
enum class WriteStep {
    Staging,   ///< writing a file beside its target
    Replacing, ///< putting a staged file in its target's place
};

/// For tests only: called before each file is staged and before each is put
/// in place, with the step, the file's number in that write (from 1) and
/// its path as given. A failure it returns makes that step fail as the
/// system would with that reason; it may also change files, as another
/// program would in the meantime. Empty, as it starts: no step is touched.
using WriteProbe = std::function<std::optional<FileFailure>(WriteStep, int, const QString &)>;
void setWriteProbeForTests(WriteProbe probe);

} // namespace tsuzuri::platform
