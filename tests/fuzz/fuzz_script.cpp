// Any bytes as a translation script: split into statements, none of them empty, every line of
// every statement taken from the script.
#include "TranslationImport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray script(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype lines = 0;
    for (const ScriptStatement& statement : ScriptStatements(script)) {
        if (statement.isEmpty())
            std::abort();
        lines += statement.size();
    }
    if (lines > script.count('\n') + 1)
        std::abort();
    return 0;
}
