// The one writer; see filewriter.h.
#include "platform/filewriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri::platform {

namespace {

#ifdef Q_OS_WIN
std::wstring nativeOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}
#endif

bool isReadOnlyFile(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    const DWORD attributes = GetFileAttributesW(nativeOf(info.absoluteFilePath()).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
#else
    return !info.isWritable();
#endif
}

#ifdef Q_OS_WIN
// Whether another program holds the file open so that it cannot be replaced:
// the replacement needs delete access, which a handle opened without
// FILE_SHARE_DELETE (as most programs open files) refuses. The probe asks
// for that access and shares everything, so it changes nothing.
bool heldByAnother(const QFileInfo &info)
{
    const HANDLE h = CreateFileW(nativeOf(info.absoluteFilePath()).c_str(), DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Characters no Windows file name may hold.
bool hasRefusedCharacter(const QString &name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
            return true;
    return false;
}
#endif

// Why writing @p path failed with the system error @p code: what the file
// and its folder show first, as it does not depend on which call failed,
// then the error itself.
FileFailure diagnoseWrite(const QString &path, int code)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return FileFailure::MissingFolder;
#ifdef Q_OS_WIN
    if (hasRefusedCharacter(info.fileName()))
        return FileFailure::RefusedName;
#endif
    if (info.isFile() && isReadOnlyFile(info))
        return FileFailure::ReadOnlyFile;
#ifdef Q_OS_WIN
    if (info.isFile() && heldByAnother(info))
        return FileFailure::InUse;
#endif
    return fileFailureOf(code);
}

bool alreadyExists(int code)
{
#ifdef Q_OS_WIN
    return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
#else
    return code == EEXIST;
#endif
}

// The system's primitives, each true on success with the error left for
// lastSystemError().

// Puts @p from in @p to's place in one step, replacing what is there.
bool renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(nativeOf(from).c_str(), nativeOf(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// Gives the file @p existing the second name @p name, which must be free.
bool linkAs(const QString &existing, const QString &name)
{
#ifdef Q_OS_WIN
    return CreateHardLinkW(nativeOf(name).c_str(), nativeOf(existing).c_str(), nullptr);
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) ==
           0;
#endif
}

// Moves @p from to the free name @p to.
bool renameToFree(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(nativeOf(from).c_str(), nativeOf(to).c_str(), MOVEFILE_WRITE_THROUGH);
#else
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// How many names (hard links) the plain file @p path has; 1 when that
// cannot be told.
quint64 linkCount(const QString &path)
{
#ifdef Q_OS_WIN
    const HANDLE h = CreateFileW(nativeOf(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known ? quint64(info.nNumberOfLinks) : 1;
#else
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 1;
    return quint64(st.st_nlink);
#endif
}

// Writes what is buffered for @p file through to the disk, so that the
// rename that follows never puts an incomplete file in place after a crash.
bool flushToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    // QFile's handle is its own; the file's data are flushed through any
    // handle to it.
    const HANDLE h = CreateFileW(nativeOf(file.fileName()).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(h);
    CloseHandle(h);
    return flushed;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

WriteProbe &writeProbe()
{
    static WriteProbe probe;
    return probe;
}

std::optional<FileFailure> probed(WriteStep step, int number, const QString &path)
{
    const WriteProbe &probe = writeProbe();
    return probe ? probe(step, number, path) : std::nullopt;
}

// A free hidden name beside @p target: a dot, the target's name, @p mark and
// five letters or digits, seven characters more than the name (which the
// template's name check counts on).
QString besideName(const QString &target, QChar mark)
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo info(target);
    QString name = info.path() + u"/."_s + info.fileName() + mark;
    for (int i = 0; i < 5; ++i)
        name += QChar(letters[QRandomGenerator::global()->bounded(36)]);
    return name;
}

// The file that @p path names: a symbolic link is followed to its target,
// which is written, so that the link stays a link.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 64; ++depth) {
        if (!info.isSymbolicLink())
            return info.filePath();
        info.setFile(info.symLinkTarget());
    }
    return path; // a loop of links: the writer fails on it as the system does
}

// One file's way through writeFiles().
struct Slot
{
    const FileToWrite *file = nullptr;
    QString target;          ///< the file written: the path, its links followed
    QString staged;          ///< the new file beside the target, until it is in place
    QString kept;            ///< the old file kept aside, until every file is in place
    bool keptAsLink = false; ///< kept as a second name: the target stayed where it was
    bool replaced = false;
#ifndef Q_OS_WIN
    bool hadOld = false;
    struct stat old
    {
    };
#endif
};

// A failure writing @p slot's file, worked out on the target, named by the
// path as given.
FileResult failureOf(const Slot &slot, int code, const QString &systemText)
{
    const FileFailure kind = diagnoseWrite(slot.target, code);
    return FileResult::failure(slot.file->path, fileFailureReason(kind, systemText), kind);
}

// A step a test's probe made fail.
FileResult probedFailure(const Slot &slot, FileFailure kind)
{
    return FileResult::failure(slot.file->path, fileFailureReason(kind, u"試験で止めた手順"_s),
                               kind);
}

// What stops the file before anything is staged: a folder in its place, a
// read-only file, other hard links.
FileResult refusal(Slot &slot)
{
    const QFileInfo info(slot.target);
    if (info.isDir())
        return FileResult::failure(slot.file->path,
                                   u"同じ名前のフォルダがあるため、ファイルを置けません。"_s);
    if (!info.isFile())
        return FileResult::success(slot.file->path);
    if (isReadOnlyFile(info))
        return FileResult::failure(slot.file->path,
                                   fileFailureReason(FileFailure::ReadOnlyFile, QString()),
                                   FileFailure::ReadOnlyFile);
    // A file with other names cannot be replaced without those names keeping
    // the old content; written in place instead, it could be left half
    // written. The user decides, by breaking the links or not.
    if (const quint64 links = linkCount(slot.target); links > 1)
        return FileResult::failure(
            slot.file->path,
            u"このファイルにはほかに%1個の名前（ハードリンク）があり、置き換えるとそちらは古い内容"
            u"のまま残るため、書き込みません。"_s.arg(links - 1),
            FileFailure::HardLinked);
#ifndef Q_OS_WIN
    slot.hadOld = ::stat(QFile::encodeName(slot.target).constData(), &slot.old) == 0;
#endif
    return FileResult::success(slot.file->path);
}

// Step 1: the new file beside the target, complete and on the disk.
FileResult stage(Slot &slot, int number)
{
    if (const std::optional<FileFailure> failure =
            probed(WriteStep::Staging, number, slot.file->path))
        return probedFailure(slot, *failure);
    QFile file;
    for (int attempt = 0;; ++attempt) {
        file.setFileName(besideName(slot.target, u'.'));
        // Private until the old file's mode is given to it: the bytes may be
        // another user's read-me.
        const QFile::Permissions mode =
#ifndef Q_OS_WIN
            slot.hadOld ? QFile::ReadOwner | QFile::WriteOwner :
#endif
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                            QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // Unbuffered, so that every byte goes through the write() checked below.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, mode))
            break;
        const int code = lastSystemError();
        if (!alreadyExists(code) || attempt == 20)
            return failureOf(slot, code, file.errorString());
    }
    slot.staged = file.fileName();
    // Qt 6.4 can report a short write on a full disk without an error, so
    // the count is checked here.
    const QByteArray &bytes = slot.file->bytes;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const int code = lastSystemError();
        return failureOf(
            slot, code,
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : u"書き込みが途中で止まりました (%1 / %2 バイト)"_s.arg(written < 0 ? 0 : written)
                      .arg(bytes.size()));
    }
#ifndef Q_OS_WIN
    if (slot.hadOld) {
        // Owner and group first, where this process may set them (root may,
        // another user only a group of theirs): changing them clears the
        // set-user-ID bits, which the mode then gives back.
        const int fd = file.handle();
        if (::fchown(fd, slot.old.st_uid, slot.old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), slot.old.st_gid);
        (void)::fchmod(fd, slot.old.st_mode & 07777);
    }
#endif
    if (!flushToDisk(file)) {
        const int code = lastSystemError();
        return failureOf(slot, code, qt_error_string(code));
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failureOf(slot, lastSystemError(), file.errorString());
    return FileResult::success(slot.file->path);
}

// Step 2: whether the target is still what the bytes were made from.
FileResult changedMeanwhile(const Slot &slot)
{
    const FileExpectation &expected = slot.file->expected;
    const auto changed = [&](const QString &reason) {
        return FileResult::failure(slot.file->path, reason, FileFailure::ChangedMeanwhile);
    };
    const QFileInfo info(slot.target);
    switch (expected.kind) {
    case FileExpectation::Kind::Any:
        break;
    case FileExpectation::Kind::Absent:
        if (info.isFile())
            return changed(u"確かめた後に、ほかのプログラムがこのファイルを作りました。"_s);
        break;
    case FileExpectation::Kind::Holding: {
        QFile file(slot.target);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return changed(u"読み込んだ後に、ほかのプログラムがこのファイルを消すか移しました。"_s);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&file) || hash.result() != expected.digest)
            return changed(fileFailureReason(FileFailure::ChangedMeanwhile, QString()));
        break;
    }
    }
    return FileResult::success(slot.file->path);
}

// Takes back keeping the old file aside for @p slot, whose replacement did
// not happen: a second name goes, a moved file comes back.
bool unkeep(Slot &slot)
{
    if (slot.kept.isEmpty())
        return true;
    const bool undone =
        slot.keptAsLink ? QFile::remove(slot.kept) : renameOver(slot.kept, slot.target);
    if (undone)
        slot.kept.clear();
    return undone;
}

// Step 3: the staged file in the target's place, the old one kept aside.
FileResult replace(Slot &slot, int number)
{
    if (const std::optional<FileFailure> failure =
            probed(WriteStep::Replacing, number, slot.file->path))
        return probedFailure(slot, *failure);
    if (const QFileInfo old(slot.target); old.isFile()) {
#ifdef Q_OS_WIN
        // A file another program holds open could be given a second name
        // that then could not be taken away again.
        if (heldByAnother(old))
            return FileResult::failure(slot.file->path,
                                       fileFailureReason(FileFailure::InUse, QString()),
                                       FileFailure::InUse);
#endif
        // A second name keeps the old file where it is until the rename
        // replaces it in one step; where the system has no hard links (FAT,
        // some shares) the file is moved aside instead.
        for (int attempt = 0;; ++attempt) {
            const QString kept = besideName(slot.target, u'~');
            if (linkAs(slot.target, kept)) {
                slot.kept = kept;
                slot.keptAsLink = true;
                break;
            }
            int code = lastSystemError();
            if (!alreadyExists(code)) {
                if (renameToFree(slot.target, kept)) {
                    slot.kept = kept;
                    slot.keptAsLink = false;
                    break;
                }
                code = lastSystemError();
            }
            if (!alreadyExists(code) || attempt == 20)
                return failureOf(slot, code, qt_error_string(code));
        }
    }
    if (!renameOver(slot.staged, slot.target)) {
        const int code = lastSystemError();
        unkeep(slot);
        return failureOf(slot, code, qt_error_string(code));
    }
    slot.staged.clear();
    slot.replaced = true;
    return FileResult::success(slot.file->path);
}

// After a failure: every file replaced so far gets its old content back,
// last first, and nothing staged is left. Says what could not be put back.
void putBack(std::vector<Slot> &pending, FileResult &failure)
{
    for (auto slot = pending.rbegin(); slot != pending.rend(); ++slot) {
        if (slot->replaced) {
            const bool back = slot->kept.isEmpty() ? QFile::remove(slot->target)
                                                   : renameOver(slot->kept, slot->target);
            if (back) {
                slot->kept.clear();
            } else {
                failure.reason += u"（「%1」は書き込んだまま、元に戻せませんでした: %2）"_s.arg(
                    QDir::toNativeSeparators(slot->file->path), qt_error_string(lastSystemError()));
            }
        } else if (!unkeep(*slot)) {
            failure.reason += u"（「%1」の元のファイルは「%2」にあります）"_s.arg(
                QDir::toNativeSeparators(slot->file->path), QDir::toNativeSeparators(slot->kept));
        }
        if (!slot->staged.isEmpty())
            QFile::remove(slot->staged);
    }
}

} // namespace

FileExpectation FileExpectation::holding(const QByteArray &bytes)
{
    return holdingDigest(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

FileExpectation expectationOfNow(const QString &path)
{
    QFile file(resolvedTarget(path));
    if (!QFileInfo(file.fileName()).isFile())
        return FileExpectation::absent();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return FileExpectation::any(); // the writer finds out why
    return FileExpectation::holdingDigest(hash.result());
}

FileResult writeFiles(const QList<FileToWrite> &files)
{
    std::vector<Slot> pending(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        pending[size_t(i)].file = &files.at(i);
        pending[size_t(i)].target = resolvedTarget(files.at(i).path);
    }
    const auto failed = [&pending](FileResult failure) {
        putBack(pending, failure);
        return failure;
    };
    for (Slot &slot : pending)
        if (FileResult refused = refusal(slot); !refused)
            return refused;
    for (size_t i = 0; i < pending.size(); ++i)
        if (FileResult staged = stage(pending[i], int(i) + 1); !staged)
            return failed(staged);
    for (const Slot &slot : pending)
        if (FileResult changed = changedMeanwhile(slot); !changed)
            return failed(changed);
    for (size_t i = 0; i < pending.size(); ++i)
        if (FileResult replaced = replace(pending[i], int(i) + 1); !replaced)
            return failed(replaced);
    // Every file is in place: the old ones may go.
    for (Slot &slot : pending)
        if (!slot.kept.isEmpty())
            QFile::remove(slot.kept);
    return FileResult::success(files.isEmpty() ? QString() : files.constLast().path);
}

FileResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
    return writeFiles({{path, bytes, FileExpectation::any()}});
}

void setWriteProbeForTests(WriteProbe probe)
{
    writeProbe() = std::move(probe);
}

} // namespace tsuzuri::platform
