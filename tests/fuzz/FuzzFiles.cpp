/*
 * Gives fuzz targets a scratch folder and one round trip to run on an input: open it as a
 * document, fill its bookmarks, save it and open the result. A document the engine rejects with an
 * AutomationError is an accepted outcome, but a saved one that does not open again aborts the
 * process, which a fuzzer reports as a crash.
 */
#include "FuzzFiles.h"

#include "AutomationError.h"
#include "AutomationSettings.h"
#include "WordApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The first call sets the office program and creates the folder, and later calls return the same
// one. /dev/shm keeps the files in memory where it exists.
const QTemporaryDir& folder() {
    static const QTemporaryDir dir = [] {
        // Only the native engine is fuzzed: legacy files are never handed to LibreOffice.
        AutomationSettings::setOfficeProgram(QStringLiteral("/nonexistent/soffice"));
        const QString memory = QStringLiteral("/dev/shm");
        return QTemporaryDir((QDir(memory).exists() ? memory : QDir::tempPath()) +
                             QStringLiteral("/sorvi-fuzz-XXXXXX"));
    }();
    if (!dir.isValid())
        std::abort();
    return dir;
}

// A word processor that quits when the input is done, forgetting its documents.
struct Session {
    WordApplicationRef word = WordApplication::Create();
    // Runs during unwinding too, so a document that fails halfway still ends its word processor.
    ~Session() { word->Quit(); }
};

} // namespace

QString FuzzFiles::path(const QString& name) {
    return folder().filePath(name);
}

QString FuzzFiles::write(const QString& name, const QByteArray& data) {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        std::abort();
    return file.fileName();
}

void FuzzFiles::fillAndReopen(const QString& path) {
    const QString saved = FuzzFiles::path(QStringLiteral("saved"));
    // Clears the result of the previous input, so that the reopening cannot succeed on an old
    // file.
    QFile::remove(saved);
    try {
        Session session;
        WordDocument& document = session.word->Documents().Open(path);
        // One line is spliced into the stored part, a line break edits the tree.
        for (const auto& [name, value] :
             {std::pair{"V", "Prešeren & <sin>\tž"}, std::pair{"IME", "Prešeren\r\nč\tž"}}) {
            if (!document.Bookmarks().Exists(name))
                continue;
            document.Bookmarks().Item(name).Select();
            session.word->Selection().InsertAfter(QString::fromUtf8(value));
        }
        document.SaveAs(saved);
    } catch (const AutomationError&) {
        return;
    }
    try {
        Session session;
        session.word->Documents().Open(saved);
    } catch (const AutomationError& error) {
        std::fprintf(stderr, "a saved document does not open again: %s\n", error.what());
        std::abort();
    }
}
