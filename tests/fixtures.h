#pragma once

// What the file tests share: the worked examples of a read-me and of a
// template, whose bytes are fixtures in tests/data, and small file helpers.
// Compiled once, into the library tsuzuri_test_files (fixtures.cpp).

#include "document/settei.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

namespace tsuzuri::examples {

/// The settings of the read-me example (fixture readme-example.txt).
settei readme();

/// The settings of the template example (fixture template-example.tmp).
settei templateRecord();

/// The whole content of a file; empty when it cannot be read.
QByteArray readAll(const QString &path);

/// The bytes of the fixture @p name in tests/data.
QByteArray fixture(const QString &name);

/// Everything below @p root, hidden entries included, as sorted relative
/// paths: shows a file written where none should be.
QStringList entriesUnder(const QString &root);

} // namespace tsuzuri::examples
