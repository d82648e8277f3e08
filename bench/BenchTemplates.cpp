/*
 * Builds a minimal .docx for the benchmarks: a zip archive with the content types, the package
 * relationships and the document itself. The document text is generated in memory first, then all
 * three parts are handed to libzip, which writes the file when the archive is closed. Failure to
 * create or to write the file is thrown as std::runtime_error.
 */
#include "BenchTemplates.h"

#include <QFile>

#include <zip.h>

#include <stdexcept>

namespace {

// For i = 2 the paragraph reads "Field 2: " and ends with bookmark F2. Its start and end share the
// id 2 and enclose nothing, which makes it a point. With n = 0 only the page settings remain in
// the body.
QByteArray templateDocument(int n) {
    QByteArray body;
    for (int i = 1; i <= n; ++i) {
        const QByteArray number = QByteArray::number(i);
        // xml:space="preserve" keeps the blank after the colon, which a word processor may
        // otherwise drop.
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

} // namespace

void writeBookmarkTemplate(const QString& path, int n) {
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
    // ZIP_TRUNCATE discards the contents of a file already at path, so a repeated run does not
    // meet entries of the same name.
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create the template");
    // The pairs hold pointers, not copies. The last argument 0 of zip_source_buffer leaves the
    // memory with this function, so the three arrays must stay alive and unchanged until zip_close
    // has read them.
    for (const auto& [name, data] :
         {std::pair{"[Content_Types].xml", &contentTypes}, std::pair{"_rels/.rels", &rels},
          std::pair{"word/document.xml", &document}}) {
        const zip_int64_t index = zip_file_add(
            archive, name, zip_source_buffer(archive, data->constData(), data->size(), 0), 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    // Compression and writing happen here, so a full disk, for instance, shows up only at this
    // call.
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write the template");
}
