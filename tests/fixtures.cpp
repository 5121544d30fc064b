/*
 * Builds two example records and gives tests their file and git helpers. Both records start from
 * startupSettei() under Windows path rules, whatever the host, then overwrite chosen fields.
 * fixture() reads through readAll(), and runGit() starts the program gitProgram() finds.
 */
#include "fixtures.h"

#include <QDebug>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tsuzuri::examples {

settei readme()
{
    settei s = startupSettei(platform::PathRules::windows());
    s.title = u"SampleApp"_s;
    s.sakusya = u"sample"_s;
    s.ver = u"1.00"_s;
    s.nitiji = u"2000/04/01"_s;
    // List1 and the other fields not set here stay as startupSettei() left them.
    s.List2 = {u"はじめに"_s, u"注意事項"_s};
    return s;
}

settei templateRecord()
{
    settei s = startupSettei(platform::PathRules::windows());
    s.title = u"テスト"_s;
    s.sakusya = u"ななし"_s;
    s.ver = u"1.0"_s;
    s.nitiji = u"4月1日"_s;
    s.Combo1 = u"Windows 98"_s;
    s.Combo2 = u"Windows 95以降"_s;
    s.Combo3 = u"フリーウェア"_s;
    s.Combo4 = u"自由"_s;
    s.hp = u"http://"_s;
    s.mail = QString();
    s.Combo6 = QString(17, u'-');
    s.hozonsaki = u"C:\\"_s;
    s.List1 = {u"ソフト紹介"_s, u"謝辞"_s};
    s.List2 = {u"はじめに"_s, u"注意事項"_s};
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(TSUZURI_TEST_DATA "/") + name);
}

QStringList entriesUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting makes lists comparable.
    found.sort();
    return found;
}

QString gitProgram()
{
    return QStandardPaths::findExecutable(u"git"_s);
}

bool runGit(const QString &folder, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so removing from env does not disturb the loop.
    for (const QString &name : env.keys()) {
        if (name.startsWith(u"GIT_"_s))
            env.remove(name);
    }
    p.setProcessEnvironment(env);
    p.start(gitProgram(), QStringList{u"-C"_s, folder} + arguments);
    // Also fails when git never started or runs past 20 seconds; exitCode() means something only
    // after a normal exit.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "git" << arguments << p.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace tsuzuri::examples
