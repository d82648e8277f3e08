// Any bytes read as a .po and as a .ts file: a file that reads is written again, and what is
// written reads back to the same entries.
#include "PoFile.h"
#include "TsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameEntries(const ExchangeCatalogue& a, const ExchangeCatalogue& b) {
    if (a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const ExchangeEntry& x = a.entries[i];
        const ExchangeEntry& y = b.entries[i];
        if (x.formName != y.formName || x.name != y.name || x.source != y.source ||
            x.translation != y.translation || x.finished != y.finished)
            return false;
    }
    return true;
}

// Reads the bytes; when they read, writes them and reads the result, which must match.
template <typename Read, typename Write>
void roundTrip(const QByteArray& bytes, Read read, Write write) {
    ExchangeCatalogue catalogue;
    try {
        catalogue = read(bytes);
    } catch (const EExchangeError&) {
        return;
    }
    // The writers carry a unit's name before the first "|" only; such names come from no table.
    for (const ExchangeEntry& entry : catalogue.entries)
        if (entry.formName.contains(u'|'))
            return;
    catalogue.language = QStringLiteral("ENG");
    catalogue.isoLanguage = QStringLiteral("en");
    try {
        if (!sameEntries(catalogue, read(write(catalogue))))
            std::abort();
    } catch (const EExchangeError&) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip(bytes, ReadPoFile,
              [](const ExchangeCatalogue& c) { return WritePoFile(c, QStringLiteral("SORVI")); });
    roundTrip(bytes, ReadTsFile, WriteTsFile);
    return 0;
}
