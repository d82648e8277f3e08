// Any text as an Oracle statement: tokenized and rewritten for both backends.
#include "SqlDialect.h"
#include "SqlTokenizer.h"

#include <cstddef>
#include <cstdint>

// An Error is an accepted result at both steps; anything else thrown leaves the function and ends
// the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        (void)SqlDialect::tokenize(sql);
    } catch (const SqlDialect::Error&) {
    }
    for (const SqlDialect::Backend backend :
         {SqlDialect::Backend::Sqlite, SqlDialect::Backend::Postgres}) {
        // The try stands inside the loop, so a refusal for Sqlite does not keep Postgres from
        // being run.
        try {
            (void)SqlDialect::rewrite(sql, backend);
        } catch (const SqlDialect::Error&) {
        }
    }
    return 0;
}
