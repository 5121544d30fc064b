#pragma once

// What the file tests share: the worked examples of a read-me and of a
// template, whose bytes are fixtures in tests/data, and small file helpers.

#include "document/settei.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace tsuzuri::examples {

/// The settings of the read-me example (fixture readme-example.txt).
inline settei readme()
{
    using namespace Qt::StringLiterals;
    settei s = startupSettei(platform::PathRules::windows());
    s.title = u"SampleApp"_s;
    s.sakusya = u"sample"_s;
    s.ver = u"1.00"_s;
    s.nitiji = u"2000/04/01"_s;
    s.List2 = {u"はじめに"_s, u"注意事項"_s};
    return s;
}

/// The settings of the template example (fixture template-example.tmp).
inline settei templateRecord()
{
    using namespace Qt::StringLiterals;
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

/// Stamps the file at @p path as last modified an hour ago, as last
/// release's read-me is: a file written a moment ago is read again at each
/// plan until its stamp has settled (ReadmeReadings). False on failure.
inline bool makeOld(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
}

/// The whole content of a file; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The bytes of the fixture @p name in tests/data.
inline QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(TSUZURI_TEST_DATA "/") + name);
}

/// Everything below @p root, hidden entries included, as sorted relative
/// paths: shows a file written where none should be.
inline QStringList entriesUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace tsuzuri::examples
