// Open a template with N point bookmarks F1..FN, fill each (last to first) with
// "Kovač & sin d.o.o. i" and save it as a new file: per document, as document assembly does.
// The templates are those of shared/peers/make_templates.py; set SORVI_BENCH_TEMPLATES to a
// folder to keep them there (bm_N.docx), e.g. to run the peers' floor on the same files.
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <stdexcept>

namespace {

QByteArray templateDocument(int n) {
    QByteArray body;
    for (int i = 1; i <= n; ++i) {
        const QByteArray number = QByteArray::number(i);
        body += R"(<w:p><w:r><w:t xml:space="preserve">Field )" + number +
                R"(: </w:t></w:r><w:bookmarkStart w:id=")" + number + R"(" w:name="F)" + number +
                R"("/><w:bookmarkEnd w:id=")" + number + R"("/></w:p>)";
    }
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n"
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
           body +
           R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1417" w:right="1417" )"
           R"(w:bottom="1417" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr>)"
           R"(</w:body></w:document>)";
}

void writeTemplate(const QString& path, int n) {
    const QByteArray contentTypes =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType=)"
        R"("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(</Types>)";
    const QByteArray rels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
        R"(relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    const QByteArray document = templateDocument(n);
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create the template");
    for (const auto& [name, data] :
         {std::pair{"[Content_Types].xml", &contentTypes}, std::pair{"_rels/.rels", &rels},
          std::pair{"word/document.xml", &document}}) {
        const zip_int64_t index = zip_file_add(
            archive, name, zip_source_buffer(archive, data->constData(), data->size(), 0), 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write the template");
}

void fillTemplate(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir scratch;
    const QString templates = qEnvironmentVariableIsSet("SORVI_BENCH_TEMPLATES")
                                  ? qEnvironmentVariable("SORVI_BENCH_TEMPLATES")
                                  : scratch.path();
    QDir().mkpath(templates);
    const QString templatePath = QDir(templates).filePath(QStringLiteral("bm_%1.docx").arg(n));
    writeTemplate(templatePath, n);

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
