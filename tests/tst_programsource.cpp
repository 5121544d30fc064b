// A Windows program as a source of facts: which strings of its version
// resource become which facts, the holder a copyright notice names where
// it can be told, and the reasons a program gives nothing.
#include "project/programsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri::project;

class TestProgramSource : public QObject
{
    Q_OBJECT

private slots:
    void takesTheFactsOfTheSample();
    void mapsTheStrings_data();
    void mapsTheStrings();
    void takesTheCopyrightHolder_data();
    void takesTheCopyrightHolder();
    void tellsWhyAProgramGivesNothing();
};

namespace {

// "field|value|item" for each fact, in order.
QStringList described(const SourceReading &r)
{
    QStringList out;
    for (const ProjectFact &f : r.facts) {
        out << u"%1|%2|%3"_s.arg(f.field, f.value, f.item);
        if (f.source != SourceKind::Exe || f.line != 0 || !f.literal)
            out << u"wrong kind, line or literal for "_s + f.field;
    }
    return out;
}

} // namespace

void TestProgramSource::takesTheFactsOfTheSample()
{
    const QString path = QStringLiteral(TSUZURI_TEST_DATA "/peversion-sample.exe");
    const SourceReading r = readProgram(path);
    QVERIFY(r.present);
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QCOMPARE(r.kind, SourceKind::Exe);
    QCOMPARE(r.file, QFileInfo(path).absoluteFilePath());
    // The Japanese block, as the reader prefers it over the English one.
    QCOMPARE(described(r),
             (QStringList{u"title|つづり見本|ProductName"_s, u"sakusya|綴り工房|CompanyName"_s,
                          u"ver|1.4.0|ProductVersion"_s}));
    for (const ProjectFact &f : r.facts)
        QCOMPARE(f.file, r.file);

    // As the command line takes it: a reading added to the project's.
    ProjectReading reading;
    reading.folder = QFileInfo(path).absolutePath();
    reading.add(r);
    const FactAnswer version = versionFrom(reading, u"exe");
    QVERIFY2(version, qPrintable(version.reason));
    QCOMPARE(version->value, u"1.4.0"_s);
    QCOMPARE(factPlace(*version, reading.folder), u"peversion-sample.exe"_s);
}

void TestProgramSource::mapsTheStrings_data()
{
    QTest::addColumn<QStringList>("strings"); // product name, product version, file version,
                                              // company, copyright, fixed file version
    QTest::addColumn<QStringList>("facts");

    QTest::newRow("the product version first")
        << QStringList{u"App"_s, u"2.1"_s, u"2.1.0.7"_s, u"Works"_s, {}, u"2.1.0.7"_s}
        << QStringList{u"title|App|ProductName"_s, u"sakusya|Works|CompanyName"_s,
                       u"ver|2.1|ProductVersion"_s};
    QTest::newRow("else the file version")
        << QStringList{u"App"_s, {}, u"2.1.0.7"_s, u"Works"_s, {}, u"2.1.0.7"_s}
        << QStringList{u"title|App|ProductName"_s, u"sakusya|Works|CompanyName"_s,
                       u"ver|2.1.0.7|FileVersion"_s};
    QTest::newRow("else the fixed file info") << QStringList{{}, {}, {}, {}, {}, u"3.0.0.1"_s}
                                              << QStringList{u"ver|3.0.0.1|FILEVERSION"_s};
    QTest::newRow("no company: the copyright's holder")
        << QStringList{u"App"_s, u"1.0"_s, {}, {}, u"© 2026 綴り工房"_s, {}}
        << QStringList{u"title|App|ProductName"_s, u"sakusya|綴り工房|LegalCopyright"_s,
                       u"ver|1.0|ProductVersion"_s};
    QTest::newRow("a company of blanks is none")
        << QStringList{u"App"_s, u"1.0"_s, {}, u"  "_s, u"(c) 2026 Tsuzuri Works"_s, {}}
        << QStringList{u"title|App|ProductName"_s, u"sakusya|Tsuzuri Works|LegalCopyright"_s,
                       u"ver|1.0|ProductVersion"_s};
    QTest::newRow("a notice without a holder gives no author")
        << QStringList{u"App"_s, u"1.0"_s, {}, {}, u"All rights reserved."_s, {}}
        << QStringList{u"title|App|ProductName"_s, u"ver|1.0|ProductVersion"_s};
}

void TestProgramSource::mapsTheStrings()
{
    QFETCH(QStringList, strings);
    QFETCH(QStringList, facts);
    VersionResource v;
    v.productName = strings.at(0);
    v.productVersion = strings.at(1);
    v.fileVersion = strings.at(2);
    v.companyName = strings.at(3);
    v.legalCopyright = strings.at(4);
    v.fixedFileVersion = strings.at(5);
    QCOMPARE(described(programFacts(v, u"/p/app.exe"_s)), facts);
}

void TestProgramSource::takesTheCopyrightHolder_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("holder");

    QTest::newRow("the sign and a year") << u"© 2026 綴り工房"_s << u"綴り工房"_s;
    QTest::newRow("(c)") << u"(c) 2026 Tsuzuri Works"_s << u"Tsuzuri Works"_s;
    QTest::newRow("the word, a range, all rights reserved")
        << u"Copyright (C) 2020-2026 Example Corp. All rights reserved."_s << u"Example Corp."_s;
    QTest::newRow("a full stop that ends the sentence")
        << u"Copyright 2026 Yamada Taro."_s << u"Yamada Taro"_s;
    QTest::newRow("a list of years, by")
        << u"Copyright © 2019, 2024 by Yamada Taro"_s << u"Yamada Taro"_s;
    QTest::newRow("Japanese years")
        << u"Copyright 2025年 やまだ工房 All Rights Reserved."_s << u"やまだ工房"_s;
    QTest::newRow("the holder before the years")
        << u"Copyright Yamada Taro 2020-2026"_s << u"Yamada Taro"_s;
    QTest::newRow("a year in the name") << u"© 2026 Studio 1999 Inc."_s << u"Studio 1999 Inc."_s;
    QTest::newRow("no mark") << u"Yamada Taro"_s << QString();
    QTest::newRow("only the mark and a year") << u"© 2026"_s << QString();
    QTest::newRow("two notices") << u"© 2020 A Works, © 2024 B Works"_s << QString();
    QTest::newRow("two notices, the word") << u"Copyright 2020 A. Copyright 2024 B"_s << QString();
    QTest::newRow("a name that holds the word")
        << u"© 2026 Copyrighted Works"_s << u"Copyrighted Works"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestProgramSource::takesTheCopyrightHolder()
{
    QFETCH(QString, notice);
    QFETCH(QString, holder);
    QCOMPARE(copyrightHolder(notice), holder);
}

void TestProgramSource::tellsWhyAProgramGivesNothing()
{
    QTemporaryDir dir;
    const SourceReading missing = readProgram(dir.filePath(u"none.exe"_s));
    QVERIFY(!missing.present);
    QVERIFY(missing.facts.isEmpty());
    QVERIFY2(missing.problem.contains(u"none.exe"_s), qPrintable(missing.problem));

    const QString text = dir.filePath(u"text.exe"_s);
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MZ but nothing more");
    file.close();
    const SourceReading broken = readProgram(text);
    QVERIFY(broken.present);
    QVERIFY(broken.facts.isEmpty());
    QVERIFY2(broken.problem.startsWith(u"プログラム「text.exe」のバージョン情報を読めません"_s),
             qPrintable(broken.problem));
    ProjectReading reading;
    reading.folder = dir.path();
    reading.add(broken);
    QCOMPARE(versionFrom(reading, u"exe").reason, broken.problem);
}

QTEST_GUILESS_MAIN(TestProgramSource)
#include "tst_programsource.moc"
