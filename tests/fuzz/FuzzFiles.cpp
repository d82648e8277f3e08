#include "FuzzFiles.h"

#include "AutomationError.h"
#include "WordApplication.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

QString FuzzFiles::memoryFile(int slot, const QByteArray& data) {
    static std::map<int, int> files;
    auto [file, created] = files.try_emplace(slot, -1);
    if (created)
        file->second = memfd_create("sorvi-fuzz", MFD_CLOEXEC);
    if (file->second < 0 || ftruncate(file->second, 0) != 0 ||
        pwrite(file->second, data.constData(), size_t(data.size()), 0) != data.size())
        std::abort();
    return QStringLiteral("/proc/self/fd/%1").arg(file->second);
}

namespace {

// A word processor that quits when the input is done, forgetting its documents.
struct Session {
    WordApplicationRef word = WordApplication::Create();
    ~Session() { word->Quit(); }
};

} // namespace

void FuzzFiles::fillAndReopen(const QString& path) {
    const QString saved = memoryFile(1, {});
    try {
        Session session;
        WordDocument& document = session.word->Documents().Open(path);
        for (const char* name : {"V", "IME"}) {
            if (!document.Bookmarks().Exists(name))
                continue;
            document.Bookmarks().Item(name).Select();
            session.word->Selection().InsertAfter(QStringLiteral("Prešeren\r\nč\tž"));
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
