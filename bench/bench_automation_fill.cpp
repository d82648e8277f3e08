// Fills a template with N point bookmarks F1..FN K times, as the peers' floor does (same values,
// same files), so that the two can be timed side by side as whole commands:
//   bench_automation_fill TEMPLATE N K OUTDIR [--shared]
// Each document is opened from the template file, filled last to first through the application
// object, as document assembly does, and saved under a new name; --shared opens the template
// once and creates every document from it, as a batch does. Prints the time per document.
#include "AutomationError.h"
#include "DocumentTemplate.h"
#include "WordApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6 || (argc == 6 && QByteArrayView(argv[5]) != "--shared")) {
        std::fprintf(stderr, "usage: bench_automation_fill TEMPLATE N K OUTDIR [--shared]\n");
        return 2;
    }
    const QString templatePath = QString::fromLocal8Bit(argv[1]);
    const int n = QByteArray(argv[2]).toInt();
    const int k = QByteArray(argv[3]).toInt();
    const QDir out(QString::fromLocal8Bit(argv[4]));
    const bool shared = argc == 6;
    QStringList names;
    QStringList values;
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("F%1").arg(i);
        values << QStringLiteral("Kovač & sin d.o.o. %1").arg(i);
    }
    try {
        QElapsedTimer timer;
        timer.start();
        if (shared) {
            const auto opened = DocumentTemplate::open(templatePath);
            for (int j = 0; j < k; ++j) {
                const auto document = opened->createDocument();
                for (int i = n - 1; i >= 0; --i) {
                    if (document->hasBookmark(names[i]))
                        document->insertAtBookmark(names[i], values[i]);
                }
                document->save(out.filePath(QStringLiteral("so_%1_%2.docx").arg(n).arg(j)));
            }
        } else {
            WordApplicationRef word = WordApplication::Create();
            for (int j = 0; j < k; ++j) {
                WordDocument& document = word->Documents().Open(templatePath);
                for (int i = n - 1; i >= 0; --i) {
                    if (document.Bookmarks().Exists(names[i])) {
                        document.Bookmarks().Item(names[i]).Select();
                        word->Selection().InsertAfter(values[i]);
                    }
                }
                document.SaveAs(out.filePath(QStringLiteral("so_%1_%2.docx").arg(n).arg(j)));
            }
            word->Quit();
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        std::printf("docs=%d secs=%.3f docs_per_s=%.1f ms_per_doc=%.4f\n", k, seconds, k / seconds,
                    1000 * seconds / k);
    } catch (const AutomationError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
