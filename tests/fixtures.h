#pragma once

// What the file tests share: the worked examples of a read-me and of a
// template, whose bytes are fixtures in tests/data, and small file helpers.
// Compiled once, into the library tsuzuri_test_files (fixtures.cpp).

#include "document/settei.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace tsuzuri::examples {

/// The settings of the read-me example (fixture readme-example.txt).
settei readme();

/// The settings of the template example (fixture template-example.tmp).
settei templateRecord();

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
QByteArray readAll(const QString &path);

/// The bytes of the fixture @p name in tests/data.
QByteArray fixture(const QString &name);

/// Everything below @p root, hidden entries included, as sorted relative
/// paths: shows a file written where none should be.
QStringList entriesUnder(const QString &root);

/// The git on the PATH; empty where there is none (the tests that need one
/// skip).
QString gitProgram();

/// Runs git with @p arguments in @p folder for the test itself, outside any
/// repository the caller's environment names (every GIT_* variable
/// removed); false, with git's message as a warning, when it fails.
bool runGit(const QString &folder, const QStringList &arguments);

} // namespace tsuzuri::examples
