// Open a template with N point bookmarks F1..FN, fill each (last to first) with
// "Kovač & sin d.o.o. i" and save it as a new file: per document, as document assembly does.
// The templates are those of shared/peers/make_templates.py; set SORVI_BENCH_TEMPLATES to a
// folder to keep them there (bm_N.docx), e.g. to run the peers' floor on the same files.
#include "BenchTemplates.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fillTemplate(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir scratch;
    const QString templates = qEnvironmentVariableIsSet("SORVI_BENCH_TEMPLATES")
                                  ? qEnvironmentVariable("SORVI_BENCH_TEMPLATES")
                                  : scratch.path();
    QDir().mkpath(templates);
    const QString templatePath = QDir(templates).filePath(QStringLiteral("bm_%1.docx").arg(n));
    writeBookmarkTemplate(templatePath, n);

    QStringList names;
    QStringList values;
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("F%1").arg(i);
        values << QStringLiteral("Kovač & sin d.o.o. %1").arg(i);
    }
    const QString outputPattern = scratch.filePath(QStringLiteral("out_%1_%2-DOKUMENT.DOC"));

    WordApplicationRef word = WordApplication::Create();
    int serial = 0;
    for (auto _ : state) {
        // A new file per document, as the peers write them.
        const QString output = outputPattern.arg(n).arg(++serial);
        word->Documents().Open(templatePath);
        for (int i = n - 1; i >= 0; --i) {
            if (word->ActiveDocument().Bookmarks().Exists(names[i])) {
                word->ActiveDocument().Bookmarks().Item(names[i]).Select();
                word->Selection().InsertAfter(values[i]);
            }
        }
        word->ActiveDocument().SaveAs(output);
    }
    word->Quit();
    state.counters["docs/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us/bookmark"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(fillTemplate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
