// The update command's line diff: every diff it prints turns the old lines
// into the new ones, with as few changed lines as any diff can have, also
// when the work is cut short.
#include "app/linediff.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// Applies the hunks of @p diff to @p before; false when a context or
// removed line is not where the hunk says, or the counts do not add up.
bool applyDiff(const QString &diff, const QStringList &before, QStringList &after, int &changed)
{
    // A count left out of a hunk header means 1, so both count groups are optional: "@@ -0,0 +1
    // @@" leaves the fourth group empty.
    static const QRegularExpression hunk(uR"(^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@$)"_s);
    QStringList lines = diff.split(u'\n');
    if (lines.isEmpty() || !lines.constLast().isEmpty())
        return false;
    // A diff ends in a newline, so the split leaves one empty string at the end. An empty diff
    // gets this far too, but then fails the size check below, so callers must handle equal inputs
    // themselves.
    lines.removeLast();
    if (lines.size() < 2 || !lines.at(0).startsWith(u"--- "_s) ||
        !lines.at(1).startsWith(u"+++ "_s))
        return false;
    after.clear();
    changed = 0;
    int at = 0; // next line of before to copy
    for (qsizetype i = 2; i < lines.size();) {
        const QRegularExpressionMatch m = hunk.match(lines.at(i));
        if (!m.hasMatch())
            return false;
        const int countA = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        const int countB = m.captured(4).isEmpty() ? 1 : m.captured(4).toInt();
        // Header lines count from 1 and this index from 0, so "-15,6" starts at 14. With a count
        // of 0 the header names the line before the hunk, which is already the right index: "-0,0"
        // gives 0.
        const int startA = countA == 0 ? m.captured(1).toInt() : m.captured(1).toInt() - 1;
        // A start before the lines already consumed means that hunks overlap or are out of order.
        if (startA < at || startA > before.size())
            return false;
        while (at < startA)
            after << before.at(at++);
        // The start on the new side must agree with what has been built so far: a hunk at "+15,7"
        // needs exactly 14 lines in after.
        if (after.size() != (countB == 0 ? m.captured(3).toInt() : m.captured(3).toInt() - 1))
            return false;
        int seenA = 0;
        int seenB = 0;
        // Stops on the next header without consuming it, so the outer loop, which has no step of
        // its own, reads it. Text that itself begins with @@ cannot be mistaken for one, as body
        // lines carry a prefix character.
        for (++i; i < lines.size() && !lines.at(i).startsWith(u"@@"_s); ++i) {
            const QString &line = lines.at(i);
            const QString text = line.mid(1);
            // A context line goes through both branches: it is checked against the old side and
            // copied to the new one. A removed line takes only the first, an added line only the
            // second.
            if (line.startsWith(u' ') || line.startsWith(u'-')) {
                if (at >= before.size() || before.at(at) != text)
                    return false;
                ++at;
                ++seenA;
            }
            if (line.startsWith(u' ') || line.startsWith(u'+')) {
                after << text;
                ++seenB;
            }
            // A replaced line counts as two changes, one removed and one added, the same measure
            // as in fewestChanges.
            if (!line.startsWith(u' '))
                ++changed;
        }
        if (seenA != countA || seenB != countB)
            return false;
    }
    while (at < before.size())
        after << before.at(at++);
    return true;
}

// Takes the length of the longest common subsequence; each line outside it must be removed or
// added. For a, b, c against a, c that length is 2, so 3 + 2 - 2 * 2 = 1 change.
int fewestChanges(const QStringList &a, const QStringList &b)
{
    // The extra row and column stay 0 and stand for an empty rest, so i + 1 and j + 1 are valid at
    // the last lines. Filling runs backwards because each cell needs those later ones.
    std::vector<std::vector<int>> lcs(size_t(a.size() + 1), std::vector<int>(size_t(b.size() + 1)));
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        for (qsizetype j = b.size() - 1; j >= 0; --j)
            lcs[size_t(i)][size_t(j)] =
                a.at(i) == b.at(j)
                    ? lcs[size_t(i + 1)][size_t(j + 1)] + 1
                    : std::max(lcs[size_t(i + 1)][size_t(j)], lcs[size_t(i)][size_t(j + 1)]);
    return int(a.size() + b.size()) - 2 * lcs[0][0];
}

// Gives 0 to most lines, both included. With only the letters a to d, lines repeat often, which
// gives the diff many possible matches to choose from.
QStringList randomLines(QRandomGenerator &random, int most)
{
    QStringList lines;
    const int n = int(random.bounded(most + 1));
    for (int i = 0; i < n; ++i)
        lines << QString(QChar(u'a' + random.bounded(4)));
    return lines;
}

} // namespace

class TestLineDiff : public QObject
{
    Q_OBJECT

private slots:
    void printsTheHunksOfAChange();
    void turnsTheOldLinesIntoTheNew_data();
    void turnsTheOldLinesIntoTheNew();
    void splitsAtEveryLineEnd();
    void keepsTheBytesOfEachLine_data();
    void keepsTheBytesOfEachLine();
};

void TestLineDiff::printsTheHunksOfAChange()
{
    QStringList before;
    for (int i = 1; i <= 20; ++i)
        before << QString::number(i);
    QStringList after = before;
    after[1] = u"two"_s;      // line 2
    after.removeAt(17);       // line 18
    after.insert(17, u"x"_s); // in its place
    after.append(u"21"_s);
    QCOMPARE(unifiedDiff(before, after, u"a.txt"_s, u"a.txt"_s),
             u"--- a.txt\n+++ a.txt\n"
             u"@@ -1,5 +1,5 @@\n 1\n-2\n+two\n 3\n 4\n 5\n"
             u"@@ -15,6 +15,7 @@\n 15\n 16\n 17\n-18\n+x\n 19\n 20\n+21\n"_s);
    QCOMPARE(unifiedDiff(before, before, u"a"_s, u"a"_s), QString());
    // A side with no lines names the line before the hunk.
    QCOMPARE(unifiedDiff({}, {u"new"_s}, u"a"_s, u"a"_s), u"--- a\n+++ a\n@@ -0,0 +1 @@\n+new\n"_s);
    QCOMPARE(unifiedDiff({u"old"_s}, {}, u"a"_s, u"a"_s), u"--- a\n+++ a\n@@ -1 +0,0 @@\n-old\n"_s);
}

void TestLineDiff::turnsTheOldLinesIntoTheNew_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("maxEdits");
    QTest::addColumn<bool>("fewest");
    // Two lists of at most 14 lines need at most 28 changes, so a limit of 2000 is never reached.
    // The limit of 3 can be, so that row checks only that the diff applies.
    QTest::newRow("shortest") << 3 << 2000 << true;
    QTest::newRow("no context") << 0 << 2000 << true;
    QTest::newRow("cut short") << 2 << 3 << false;
}

void TestLineDiff::turnsTheOldLinesIntoTheNew()
{
    QFETCH(int, context);
    QFETCH(int, maxEdits);
    QFETCH(bool, fewest);
    // The fixed seed gives every row the same inputs on each run, so a failing round can be
    // repeated.
    QRandomGenerator random(20261220);
    for (int round = 0; round < 2000; ++round) {
        const QStringList a = randomLines(random, 14);
        QStringList b = round % 3 ? randomLines(random, 14) : a;
        // randomLines never yields z, so a near copy differs from a unless both are empty.
        if (round % 3 == 0 && !b.isEmpty())
            b[int(random.bounded(int(b.size())))] = u"z"_s; // a near copy
        const QString diff = unifiedDiff(a, b, u"f"_s, u"f"_s, context, maxEdits);
        if (a == b) {
            QCOMPARE(diff, QString());
            continue;
        }
        QStringList applied;
        int changed = 0;
        QVERIFY2(applyDiff(diff, a, applied, changed), qPrintable(diff));
        QCOMPARE(applied, b);
        if (fewest)
            QCOMPARE(changed, fewestChanges(a, b));
    }
}

void TestLineDiff::splitsAtEveryLineEnd()
{
    QCOMPARE(diffLines(u"a\r\nb\nc\rd"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    // A final line end closes its line and opens no further one, so two line ends give two lines.
    QCOMPARE(diffLines(u"a\r\n\r\n"_s), (QStringList{u"a"_s, QString()}));
    QCOMPARE(diffLines(QString()), QStringList());
}

void TestLineDiff::keepsTheBytesOfEachLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("diff");
    QTest::newRow("the same bytes")
        << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n") << QByteArray();
    // The CR is part of the line; only the changed line shows.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a\r\nB\r\nc\r\n")
                           << QByteArray("--- f\n+++ f\n@@ -1,3 +1,3 @@\n a\r\n-b\r\n+B\r\n c\r\n");
    // Line ends alone change a line.
    QTest::newRow("CR LF to LF") << QByteArray("a\r\nb\n") << QByteArray("a\nb\n")
                                 << QByteArray("--- f\n+++ f\n@@ -1,2 +1,2 @@\n-a\r\n+a\n b\n");
    // The bytes of b differ once it gains a line end, so it is removed and added again; the marker
    // applies to the line just above it.
    QTest::newRow("a line end added at the end")
        << QByteArray("a\nb") << QByteArray("a\nb\n")
        << QByteArray("--- f\n+++ f\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n");
    QTest::newRow("neither side ends in one")
        << QByteArray("a\nb") << QByteArray("a\nc")
        << QByteArray("--- f\n+++ f\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n"
                      "+c\n\\ No newline at end of file\n");
    QTest::newRow("into an empty file") << QByteArray() << QByteArray("x")
                                        << QByteArray("--- f\n+++ f\n@@ -0,0 +1 @@\n+x\n"
                                                      "\\ No newline at end of file\n");
}

void TestLineDiff::keepsTheBytesOfEachLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, diff);
    QCOMPARE(unifiedByteDiff(before, after, "f", "f"), diff);
    // A name with a space ends in a tab, so that patch reads it whole.
    if (!diff.isEmpty())
        QVERIFY(unifiedByteDiff(before, after, "Read Me.txt", "Read Me.txt")
                    .startsWith("--- Read Me.txt\t\n+++ Read Me.txt\t\n@@ "));
}

QTEST_APPLESS_MAIN(TestLineDiff)
#include "tst_linediff.moc"
