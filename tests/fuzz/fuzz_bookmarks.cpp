// Any markup as the body of a .docx (first byte even) or an .odt (odd), in a well-formed package.
#include "FuzzFiles.h"
#include "TestDocuments.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const TestDocuments::Format format =
        data[0] % 2 ? TestDocuments::Format::Odt : TestDocuments::Format::Docx;
    const QString body =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = FuzzFiles::path(QStringLiteral("template"));
    TestDocuments::write(format, path, body, body);
    FuzzFiles::fillAndReopen(path);
    return 0;
}
