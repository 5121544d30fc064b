// A small line diff for the update command's --diff and check; see linediff.h.
#include "app/linediff.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

enum class Op { Same, Removed, Added };

// The shortest edit script from a[0, n) to b[0, m), Myers' greedy walk
// over the diagonals, with the furthest point of each diagonal kept per
// step for the walk back. False when it takes more than maxEdits steps.
bool shortestEdit(const QString *a, int n, const QString *b, int m, int maxEdits,
                  std::vector<Op> &ops)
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

QString unifiedDiff(const QStringList &before, const QStringList &after, const QString &beforeName,
                    const QString &afterName, int context, int maxEdits)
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

    QString out = u"--- %1\n+++ %2\n"_s.arg(beforeName, afterName);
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
        int start = i - lead;
        int startA = lineA - lead;
        int startB = lineB - lead;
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
        QStringList body;
        int countA = 0;
        int countB = 0;
        int a = startA;
        int b = startB;
        for (int j = start; j < stop; ++j) {
            switch (ops[size_t(j)]) {
            case Op::Same:
                body << u' ' + before.at(a++);
                ++b;
                ++countA;
                ++countB;
                break;
            case Op::Removed:
                body << u'-' + before.at(a++);
                ++countA;
                break;
            case Op::Added:
                body << u'+' + after.at(b++);
                ++countB;
                break;
            }
        }
        out += u"@@ -%1 +%2 @@\n"_s.arg(range(startA, countA), range(startB, countB));
        out += body.join(u'\n') + u'\n';
        i = stop;
        lineA = a;
        lineB = b;
    }
    return out;
}

} // namespace tsuzuri
