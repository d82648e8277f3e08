// Open a template with N point bookmarks F1..FN, fill each (last to first) with
// "Kovač & sin d.o.o. i" and save it as a new file: per document, as document assembly does
// (fillTemplate), or from a template opened once, as a batch does (fillFromOpenedTemplate).
// The templates are those of shared/peers/make_templates.py; set SORVI_BENCH_TEMPLATES to a
// folder to keep them there (bm_N.docx), e.g. to run the peers' floor on the same files.
#include "BenchTemplates.h"
#include "DocumentTemplate.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    explicit Fixture(int n) {
        const QString folder = qEnvironmentVariableIsSet("SORVI_BENCH_TEMPLATES")
                                   ? qEnvironmentVariable("SORVI_BENCH_TEMPLATES")
                                   : scratch.path();
        QDir().mkpath(folder);
        templatePath = QDir(folder).filePath(QStringLiteral("bm_%1.docx").arg(n));
        writeBookmarkTemplate(templatePath, n);
        for (int i = 1; i <= n; ++i) {
            names << QStringLiteral("F%1").arg(i);
            values << QStringLiteral("Kovač & sin d.o.o. %1").arg(i);
        }
    }

    // A new file per document, as the peers write them.
    QString nextOutput() {
        return scratch.filePath(QStringLiteral("out_%1-DOKUMENT.DOC").arg(++serial));
    }

    QTemporaryDir scratch;
    QString templatePath;
    QStringList names;
    QStringList values;
    int serial = 0;
};

void count(benchmark::State& state) {
    state.counters["docs/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us/bookmark"] =
        benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fillTemplate(benchmark::State& state) {
    const int n = int(state.range(0));
    Fixture fixture(n);
    WordApplicationRef word = WordApplication::Create();
    for (auto _ : state) {
        const QString output = fixture.nextOutput();
        word->Documents().Open(fixture.templatePath);
        for (int i = n - 1; i >= 0; --i) {
            if (word->ActiveDocument().Bookmarks().Exists(fixture.names[i])) {
                word->ActiveDocument().Bookmarks().Item(fixture.names[i]).Select();
                word->Selection().InsertAfter(fixture.values[i]);
            }
        }
        word->ActiveDocument().SaveAs(output);
    }
    word->Quit();
    count(state);
}

void fillFromOpenedTemplate(benchmark::State& state) {
    const int n = int(state.range(0));
    Fixture fixture(n);
    const auto opened = DocumentTemplate::open(fixture.templatePath);
    for (auto _ : state) {
        const QString output = fixture.nextOutput();
        const auto document = opened->createDocument();
        for (int i = n - 1; i >= 0; --i) {
            if (document->hasBookmark(fixture.names[i]))
                document->insertAtBookmark(fixture.names[i], fixture.values[i]);
        }
        document->save(output);
    }
    count(state);
}

} // namespace

BENCHMARK(fillTemplate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(fillFromOpenedTemplate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
