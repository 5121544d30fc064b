// git, run as a program: never through a shell, with its arguments as a
// list, a time limit on each run and none of the GIT_* variables that a
// caller's environment (a hook's, for one) could point it elsewhere with.
#include "project/projectsources.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

struct Run
{
    bool finished = false; ///< ran to its end within the time limit
    bool timedOut = false;
    int exitCode = -1;
    QByteArray out;
};

QProcessEnvironment gitEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GIT_DIR, GIT_WORK_TREE, GIT_CONFIG*, GIT_INDEX_FILE, GIT_CEILING_DIRECTORIES
    // ... each could make git answer for another repository or configuration
    // than the folder's own.
    for (const QString &name : env.keys()) {
        if (name.startsWith(u"GIT_"_s, Qt::CaseInsensitive))
            env.remove(name);
    }
    // Nothing is ever asked of a user.
    env.insert(u"GIT_TERMINAL_PROMPT"_s, u"0"_s);
    return env;
}

Run run(const QString &program, const QString &folder, const QStringList &arguments, int timeoutMs)
{
    Run r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(QStringList{u"-C"_s, folder} + arguments);
    p.setProcessEnvironment(gitEnvironment());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    return r;
}

QString timedOutReason(int timeoutMs)
{
    return u"git が %1 秒以内に終わりませんでした"_s.arg(double(timeoutMs) / 1000.0);
}

} // namespace

QString remoteHomePage(QStringView remote)
{
    const QString s = remote.trimmed().toString();
    QString scheme, host, path;
    int port = -1;
    if (s.contains(u"://"_s)) {
        const QUrl url(s, QUrl::StrictMode);
        if (!url.isValid())
            return {};
        scheme = url.scheme().toLower();
        host = url.host();
        path = url.path();
        if (scheme == u"https" || scheme == u"http") {
            port = url.port(); // a web server on its own port serves the page there
        } else if (scheme == u"ssh" || scheme == u"git+ssh" || scheme == u"ssh+git" ||
                   scheme == u"git") {
            scheme = u"https"_s; // the port of ssh or git is not the web's
        } else {
            return {};
        }
    } else {
        // The scp form [user@]host:path; git takes a name with no colon, or a
        // slash before the first colon, as a local path, and so does a
        // single letter before it (a Windows drive).
        const qsizetype colon = s.indexOf(u':');
        if (colon <= 0)
            return {};
        const qsizetype slash = s.indexOf(u'/');
        if (slash >= 0 && slash < colon)
            return {};
        QString authority = s.left(colon);
        const qsizetype at = authority.lastIndexOf(u'@');
        if (at >= 0)
            authority = authority.mid(at + 1);
        if (authority.size() <= 1)
            return {};
        QUrl check;
        check.setHost(authority, QUrl::StrictMode);
        if (!check.isValid() || check.host().isEmpty())
            return {};
        scheme = u"https"_s;
        host = check.host();
        path = s.mid(colon + 1);
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
    }
    if (host.isEmpty())
        return {};
    while (path.endsWith(u'/'))
        path.chop(1);
    if (path.endsWith(u".git"_s, Qt::CaseInsensitive))
        path.chop(4);
    while (path.endsWith(u'/'))
        path.chop(1);
    QUrl page;
    page.setScheme(scheme);
    page.setHost(host);
    page.setPort(port);
    page.setPath(path, QUrl::DecodedMode);
    if (!page.isValid())
        return {};
    return page.toString(QUrl::FullyEncoded);
}

QString versionOfTag(QStringView tag)
{
    if (tag.size() >= 2 && (tag.front() == u'v' || tag.front() == u'V') && tag.at(1) >= u'0' &&
        tag.at(1) <= u'9')
        return tag.mid(1).toString();
    return tag.toString();
}

SourceReading readGit(const QString &folder, const ProjectReadOptions &options)
{
    SourceReading r;
    r.kind = SourceKind::Git;
    // Only a git found on the PATH: a program of that name in the current
    // folder (which Windows would otherwise try first) is never run.
    const QString program = options.gitProgram.isEmpty() ? QStandardPaths::findExecutable(u"git"_s)
                                                         : options.gitProgram;
    if (program.isEmpty()) {
        r.problem = u"git が見つかりません"_s;
        return r;
    }
    const int timeout = qMax(1, options.gitTimeoutMs);

    const Run inside = run(program, folder, {u"rev-parse"_s, u"--git-dir"_s}, timeout);
    if (inside.timedOut) {
        r.problem = timedOutReason(timeout);
        return r;
    }
    if (!inside.finished) {
        // Started it did not: git is not there after all.
        r.problem = inside.exitCode == -1 ? u"git を実行できません"_s : u"git が異常終了しました"_s;
        return r;
    }
    if (inside.exitCode != 0) {
        r.problem = u"フォルダ「%1」は git のリポジトリにありません"_s.arg(folder);
        return r;
    }
    r.present = true;

    // One run for the three settings: with --null each is "key\nvalue\0",
    // the last of a key given several times winning, as `git config --get`
    // takes it.
    const Run config = run(program, folder,
                           {u"config"_s, u"--null"_s, u"--get-regexp"_s,
                            u"^(user\\.name|user\\.email|remote\\.origin\\.url)$"_s},
                           timeout);
    QString name, mail, remote;
    if (config.timedOut) {
        r.problem = timedOutReason(timeout);
        return r;
    }
    if (config.finished && config.exitCode == 0) {
        for (const QByteArray &entry : config.out.split('\0')) {
            const qsizetype nl = entry.indexOf('\n');
            if (nl < 0)
                continue;
            const QByteArray key = entry.left(nl);
            const QString value = QString::fromUtf8(entry.mid(nl + 1));
            if (key == "user.name")
                name = value;
            else if (key == "user.email")
                mail = value;
            else if (key == "remote.origin.url")
                remote = value;
        }
    }

    const Run describe =
        run(program, folder, {u"describe"_s, u"--tags"_s, u"--abbrev=0"_s}, timeout);
    QString tag;
    if (describe.timedOut)
        r.problem = timedOutReason(timeout);
    else if (describe.finished && describe.exitCode == 0)
        tag = factValue(QString::fromUtf8(describe.out));

    auto add = [&](const QString &field, const QString &text, const QString &item) {
        const QString value = factValue(text);
        if (!value.isEmpty())
            r.facts.append({field, value, SourceKind::Git, QString(), 0, true, item});
    };
    add(u"sakusya"_s, name, u"user.name"_s);
    if (!tag.isEmpty())
        add(u"ver"_s, versionOfTag(tag), u"tag "_s + tag);
    add(u"hp"_s, remoteHomePage(remote), u"remote.origin.url"_s);
    add(u"mail"_s, mail, u"user.email"_s);
    return r;
}

} // namespace tsuzuri::project
