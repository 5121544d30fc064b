// How the cost of TSUZURI's work grows with the length of its lists. Every
// benchmark runs at 4096 entries and at the largest list the original program
// could hold, 32767; a cost that grows linearly takes eight times as long at
// the second size. The "limit" benchmarks do the least work that could
// produce the same result (one copy, one whole-file decode), so a benchmark
// divided by its limit shows how much overhead the real code adds.

#include "document/composer.h"
#include "document/settei.h"
#include "platform/cp932.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSmall = 4096;
constexpr int kLarge = 32767;

// N distinct headings of eight full-width characters each: "項目" and the
// index in six full-width digits, all of them in code page 932.
QStringList headings(int n)
{
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString h = u"項目"_s;
        const QString digits = QString::number(i).rightJustified(6, u'0');
        for (QChar d : digits)
            h += QChar(u'０' + (d.unicode() - u'0'));
        list.append(h);
    }
    return list;
}

tsuzuri::settei recordWithList2(int n)
{
    tsuzuri::settei s = tsuzuri::startupSettei();
    s.List2 = headings(n);
    return s;
}

qint64 utf16Bytes(const QString &text)
{
    return qint64(text.size()) * qint64(sizeof(char16_t));
}

void BM_Compose(benchmark::State &state)
{
    const int n = int(state.range(0));
    const tsuzuri::settei s = recordWithList2(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString text = tsuzuri::composeReadme(s);
        benchmark::DoNotOptimize(text.constData());
        bytes = utf16Bytes(text);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The floor under composing: the text has to be written into its buffer at
// least once, so copy a string of the composed length into a buffer that is
// already large enough.
void BM_CopyOutput(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString source = tsuzuri::composeReadme(recordWithList2(n));
    QString target;
    target.reserve(source.size());
    for (auto _ : state) {
        target.resize(0); // keeps the reserved capacity
        target.append(source.constData(), source.size());
        benchmark::DoNotOptimize(target.constData());
        benchmark::ClobberMemory();
    }
    if (target != source || target.capacity() < source.size())
        state.SkipWithError("the copy did not stay in its reserved buffer");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * utf16Bytes(source));
}

void BM_Encode932(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = tsuzuri::composeReadme(recordWithList2(n));
    for (auto _ : state) {
        const QByteArray bytes = tsuzuri::platform::encodeCp932(text);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * utf16Bytes(text));
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Compose)->Apply(sizes);
BENCHMARK(BM_CopyOutput)->Apply(sizes);
BENCHMARK(BM_Encode932)->Apply(sizes);

int main(int argc, char **argv)
{
    // The window benchmarks need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
