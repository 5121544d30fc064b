// Writes the read-me that goes into the Windows zip the way TSUZURI's users
// keep theirs: the filled read-me kept in the project (windows/readme.txt, in
// code page 932 as TSUZURI writes it) is opened and updated by the Finish
// action, with the version and date of the newest entry of the project's
// ChangeLog. The result depends on those two files alone, so two builds of
// one version give the same bytes. Built and run on the Linux side of the
// cross build.
//   tsuzuri_zipreadme READ-ME CHANGELOG VERSION FOLDER
#include "document/kanryou.h"
#include "document/settei.h"
#include "document/textlayout.h"
#include "platform/cp932.h"
#include "platform/pathrules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "tsuzuri_zipreadme: %s\n", qPrintable(message));
    return 1;
}

struct Release
{
    QString version;
    QString date; // as the read-me's header writes it: YYYY/MM/DD
};

// The newest entry of the ChangeLog: its first line that is not a comment
// and not indented, "VERSION YYYY-MM-DD".
bool newestRelease(const QString &path, Release &release, QString &why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = u"cannot read %1"_s.arg(path);
        return false;
    }
    static const QRegularExpression entry(uR"(^(\S+)\s+(\d{4})-(\d{2})-(\d{2})\s*$)"_s);
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#') || line.front().isSpace())
            continue;
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            why = u"%1: the newest entry does not start with \"VERSION YYYY-MM-DD\": %2"_s.arg(
                path, line);
            return false;
        }
        release = {m.captured(1), m.captured(2) + u'/' + m.captured(3) + u'/' + m.captured(4)};
        return true;
    }
    why = u"%1 holds no entry"_s.arg(path);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: tsuzuri_zipreadme READ-ME CHANGELOG VERSION FOLDER\n");
        return 2;
    }
    const QString source = args.at(1);
    Release release;
    QString why;
    if (!newestRelease(args.at(2), release, why))
        return fail(why);
    // The zip's name and the program carry the build's version; the read-me
    // must not tell of another.
    if (release.version != args.at(3))
        return fail(u"the newest ChangeLog entry is %1, the build is %2"_s.arg(release.version,
                                                                               args.at(3)));

    // The kept read-me must read as TSUZURI's own layout, every section with
    // text under it, the history naming this version.
    ReadmeDocument doc;
    if (const platform::FileResult read = readReadme(source, doc); !read)
        return fail(u"%1: %2"_s.arg(source, read.reason));
    for (const ReadmeSection &section : doc.sections) {
        const bool filled =
            std::any_of(section.body.cbegin(), section.body.cend(),
                        [](const QByteArray &line) { return !line.trimmed().isEmpty(); });
        if (!filled)
            return fail(u"%1: the section 「%2」 is empty"_s.arg(source, section.heading));
        if (section.heading.contains(u"履歴"_s)) {
            const bool named = std::any_of(
                section.body.cbegin(), section.body.cend(), [&](const QByteArray &line) {
                    return platform::decodeCp932(line).contains(release.version);
                });
            if (!named)
                return fail(u"%1: 「%2」 says nothing of %3"_s.arg(source, section.heading,
                                                                   release.version));
        }
    }

    // Finish updates the file in place, as it does the user's own: put the
    // copy where it is to go and open it from there.
    const QString target = QDir(args.at(4)).filePath(u"Read Me.txt"_s);
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return fail(u"cannot copy %1 to %2"_s.arg(source, target));
    settei s = startupSettei(platform::PathRules::windows());
    const platform::PathRules rules = platform::PathRules::posix(QString());
    if (const platform::FileResult opened = openTextReadme(target, rules, s); !opened)
        return fail(u"%1: %2"_s.arg(source, opened.reason));
    s.ver = release.version;
    s.nitiji = release.date;
    s.Check1 = false;

    FinishHooks hooks;
    bool asked = false;
    hooks.askExisting = [&](const ExistingReadme &existing) {
        asked = true;
        if (!existing.updatable || !existing.kept.isEmpty() || !existing.dropped.isEmpty()) {
            std::fprintf(stderr, "tsuzuri_zipreadme: %s does not update as it stands: %s\n",
                         qPrintable(source), qPrintable(existing.whyNot));
            return ExistingAnswer::Back;
        }
        return ExistingAnswer::Update;
    };
    bool lossy = false;
    hooks.confirmUnmappable = [&](const QList<UnmappableCharacter> &characters) {
        QStringList chars;
        for (const UnmappableCharacter &c : characters)
            chars << c.character;
        std::fprintf(stderr, "tsuzuri_zipreadme: code page 932 cannot hold: %s\n",
                     qPrintable(chars.join(u' ')));
        lossy = true;
        return false;
    };
    hooks.endProgram = [] {};
    const FinishResult result = kanryou(s, rules, hooks);
    if (!asked || lossy || result.status != FinishResult::Status::Ended || !result.updated) {
        QFile::remove(target);
        return fail(result.failure.reason.isEmpty()
                        ? u"%1 was not updated"_s.arg(source)
                        : u"%1: %2"_s.arg(result.failure.path, result.failure.reason));
    }
    std::printf("%s\n", qPrintable(result.writtenReadme));
    return 0;
}
