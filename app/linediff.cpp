// A small line diff for the update command's --diff and check; see linediff.h.
#include "app/linediff.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

enum class Op { Same, Removed, Added };

// The shortest edit script from a[0, n) to b[0, m), Myers' greedy walk
// over the diagonals, with the furthest point of each diagonal kept per
// step for the walk back. False when it takes more than maxEdits steps.
template <typename Line>
bool shortestEdit(const Line *a, int n, const Line *b, int m, int maxEdits, std::vector<Op> &ops)
{
    const int most = std::min(n + m, maxEdits);
    std::vector<std::vector<int>> trace; // trace[d][k + d] for k in [-d, d]
    std::vector<int> v(size_t(2 * most + 3), 0);
    const int offset = most + 1;
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                x = v[size_t(offset + k + 1)]; // down: an added line
            else
                x = v[size_t(offset + k - 1)] + 1; // right: a removed line
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m)
                found = d;
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    if (found < 0)
        return false;

    std::vector<Op> back;
    int x = n;
    int y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int> &prev = trace[size_t(d - 1)];
        const auto at = [&](int k) { return prev[size_t(k + d - 1)]; };
        const int k = x - y;
        const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = at(prevK);
        const int prevY = prevX - prevK;
        while (x > prevX + (down ? 0 : 1) && y > prevY + (down ? 1 : 0)) {
            back.push_back(Op::Same);
            --x;
            --y;
        }
        back.push_back(down ? Op::Added : Op::Removed);
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        back.push_back(Op::Same);
        --x;
        --y;
    }
    ops.insert(ops.end(), back.rbegin(), back.rend());
    return true;
}

QString range(int start, int count)
{
    // A hunk that holds no line of a side names the line before it.
    if (count == 0)
        return u"%1,0"_s.arg(start);
    if (count == 1)
        return QString::number(start + 1);
    return u"%1,%2"_s.arg(start + 1).arg(count);
}

} // namespace

QStringList diffLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

namespace {

// The edit script from @p before to @p after: what they share at their
// start and end, and the shortest edit between (or, beyond maxEdits, the
// middle removed and added as a whole).
template <typename Line>
std::vector<Op> editScript(const QList<Line> &before, const QList<Line> &after, int maxEdits)
{
    const int n = int(before.size());
    const int m = int(after.size());
    int head = 0;
    while (head < n && head < m && before.at(head) == after.at(head))
        ++head;
    int tail = 0;
    while (tail < n - head && tail < m - head && before.at(n - 1 - tail) == after.at(m - 1 - tail))
        ++tail;
    if (head == n && head == m)
        return {};

    std::vector<Op> ops(size_t(head), Op::Same);
    const int midA = n - head - tail;
    const int midB = m - head - tail;
    if (!shortestEdit(before.constData() + head, midA, after.constData() + head, midB, maxEdits,
                      ops)) {
        ops.insert(ops.end(), size_t(midA), Op::Removed);
        ops.insert(ops.end(), size_t(midB), Op::Added);
    }
    ops.insert(ops.end(), size_t(tail), Op::Same);
    return ops;
}

// The hunks of @p ops, each "@@ -a,b +c,d @@" handed to @p range and each
// line to @p line with its mark (' ', '-' or '+').
template <typename Line, typename Range, typename Put>
void writeHunks(const std::vector<Op> &ops, const QList<Line> &before, const QList<Line> &after,
                int context, Range range, Put line)
{
    // Walk the script; a hunk runs from the first change less its context
    // to the last change whose next change is more than twice the context
    // away, plus its context.
    const int total = int(ops.size());
    int i = 0;
    int lineA = 0; // lines of each side before ops[i]
    int lineB = 0;
    while (i < total) {
        if (ops[size_t(i)] == Op::Same) {
            ++i;
            ++lineA;
            ++lineB;
            continue;
        }
        const int lead = std::min(context, std::min(lineA, lineB));
        const int start = i - lead;
        const int startA = lineA - lead;
        const int startB = lineB - lead;
        int end = i; // one past the last change of the hunk
        int same = 0;
        for (int j = i; j < total; ++j) {
            if (ops[size_t(j)] == Op::Same) {
                if (++same > 2 * context)
                    break;
            } else {
                same = 0;
                end = j + 1;
            }
        }
        const int stop = std::min(total, end + context);
        int countA = 0;
        int countB = 0;
        for (int j = start; j < stop; ++j) {
            countA += ops[size_t(j)] != Op::Added;
            countB += ops[size_t(j)] != Op::Removed;
        }
        range(startA, countA, startB, countB);
        int a = startA;
        int b = startB;
        for (int j = start; j < stop; ++j) {
            switch (ops[size_t(j)]) {
            case Op::Same:
                line(' ', before.at(a++));
                ++b;
                break;
            case Op::Removed:
                line('-', before.at(a++));
                break;
            case Op::Added:
                line('+', after.at(b++));
                break;
            }
        }
        i = stop;
        lineA = a;
        lineB = b;
    }
}

// A name in a header line: one with a space ends in a tab, as git writes
// it, for patch reads a name up to a tab or, without one, up to a space.
template <typename Name> Name headerName(const Name &name)
{
    return name.contains(' ') ? name + '\t' : name;
}

QString hunkHeader(int startA, int countA, int startB, int countB)
{
    return u"@@ -%1 +%2 @@\n"_s.arg(range(startA, countA), range(startB, countB));
}

} // namespace

QString unifiedDiff(const QStringList &before, const QStringList &after, const QString &beforeName,
                    const QString &afterName, int context, int maxEdits)
{
    const std::vector<Op> ops = editScript(before, after, maxEdits);
    if (ops.empty())
        return {};
    QString out = u"--- "_s + headerName(beforeName) + u"\n+++ "_s + headerName(afterName) + u'\n';
    writeHunks(
        ops, before, after, context,
        [&out](int startA, int countA, int startB, int countB) {
            out += hunkHeader(startA, countA, startB, countB);
        },
        [&out](char mark, const QString &line) {
            out += QChar::fromLatin1(mark);
            out += line;
            out += u'\n';
        });
    return out;
}

QList<QByteArray> byteDiffLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(start, next - start));
        start = next;
    }
    return lines;
}

QByteArray unifiedByteDiff(const QByteArray &before, const QByteArray &after,
                           const QByteArray &beforeName, const QByteArray &afterName, int context,
                           int maxEdits)
{
    const QList<QByteArray> a = byteDiffLines(before);
    const QList<QByteArray> b = byteDiffLines(after);
    const std::vector<Op> ops = editScript(a, b, maxEdits);
    if (ops.empty())
        return {};
    QByteArray out = "--- " + headerName(beforeName) + "\n+++ " + headerName(afterName) + '\n';
    writeHunks(
        ops, a, b, context,
        [&out](int startA, int countA, int startB, int countB) {
            out += hunkHeader(startA, countA, startB, countB).toLatin1();
        },
        [&out](char mark, const QByteArray &line) {
            out += mark;
            out += line;
            // A last line without its line end is one all the same; the
            // marker tells patch that the file ends there.
            if (!line.endsWith('\n'))
                out += "\n\\ No newline at end of file\n";
        });
    return out;
}

} // namespace tsuzuri
