// Any bytes as a template file: opened, filled, saved and opened again.
#include "FuzzFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFiles::fillAndReopen(FuzzFiles::write(
        QStringLiteral("template"),
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))));
    return 0;
}
