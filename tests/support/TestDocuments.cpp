/*
 * Builds small DOCX and ODT packages for tests and reads packages back. The writers wrap the
 * caller's body and header XML into complete parts and pass these to one zip writer. Reading an
 * entry goes through libzip; the paragraph functions then parse such a part with pugixml and
 * return texts, styles or formatting. A separate reader walks the raw bytes of the zip file, so
 * that tests can compare the records themselves. Failed checks throw std::runtime_error instead of
 * returning a partial result.
 */
#include "TestDocuments.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <stdexcept>

namespace TestDocuments {

namespace {

// Goes inside an opening tag, after the element's name and a blank. A caller's XML can use these
// prefixes without declaring them. mc:Ignorable refers to wps by its prefix, so that declaration
// has to stay.
const char* const wordNamespaces =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" mc:Ignorable="wps")";

// Ends with office:version, which is no namespace: both ODT root elements written below get their
// version from here.
const char* const odfNamespaces =
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
    R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
    R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" )"
    R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
    R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2")";

// Throws because most helpers here return a value, where QVERIFY with its bare return does not
// fit.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// The caller owns the archive and releases it with zip_discard, as nothing is to be written back.
zip_t* openZip(const QString& path) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    check(archive != nullptr, "cannot open the zip package");
    return archive;
}

pugi::xml_document parse(const QByteArray& part) {
    pugi::xml_document document;
    // parse_ws_pcdata keeps text nodes made only of blanks, which pugixml drops by default; a run
    // holding just the blank between two words would otherwise vanish. load_buffer works on a
    // copy, so the document does not depend on the part's bytes afterwards.
    check(bool(document.load_buffer(part.constData(), size_t(part.size()),
                                    pugi::parse_default | pugi::parse_ws_pcdata)),
          "malformed XML");
    return document;
}

// Compares the prefixed names literally, so a part that binds other prefixes to the same
// namespaces has no paragraphs here. Headings are elements of their own in ODT, but ordinary
// paragraphs in DOCX.
bool isParagraph(Format format, pugi::xml_node node) {
    const std::string_view name = node.name();
    return format == Format::Docx ? name == "w:p" : name == "text:p" || name == "text:h";
}

// The text of paragraph without the paragraphs nested in it.
QString ownText(Format format, pugi::xml_node paragraph) {
    QString text;
    bool odfBlankPending = false; // a collapsible blank was just written
    // Takes itself as an argument, since a lambda cannot name itself. It descends through runs,
    // spans and other wrappers and gathers their text in document order.
    const auto walk = [&](const auto& self, pugi::xml_node node) -> void {
        for (const pugi::xml_node child : node.children()) {
            const std::string_view name = child.name();
            // A nested paragraph, such as one in a text box, is left out with all it contains.
            // forEachParagraph visits it separately, so its text is not reported twice.
            if (isParagraph(format, child))
                continue;
            if (format == Format::Docx) {
                // Only w:t holds visible text. Text nodes elsewhere, such as field instructions or
                // the blanks between elements, add nothing.
                if (name == "w:t") {
                    QString value = QString::fromUtf8(child.text().get());
                    // Without xml:space set to preserve, blanks at the edges do not count: " a "
                    // reads as "a".
                    if (std::string_view(child.attribute("xml:space").value()) != "preserve")
                        value = value.trimmed();
                    text += value;
                } else if (name == "w:tab") {
                    text += u'\t';
                } else {
                    self(self, child);
                }
                continue;
            }
            if (child.type() == pugi::node_pcdata) {
                for (const QChar c : QString::fromUtf8(child.value())) {
                    const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                    // Runs of blanks collapse to one and leading ones vanish, as ODF prescribes.
                    // The flag outlives a text node, so "a " followed by a span with " b" gives "a
                    // b". A blank at the end of the paragraph stays.
                    if (blank && (odfBlankPending || text.isEmpty()))
                        continue;
                    text += blank ? QChar(u' ') : c;
                    odfBlankPending = blank;
                }
            } else if (name == "text:s") {
                // Stands for as many blanks as text:c says, one when it is missing. These do not
                // collapse: after the text "a ", a count of 2 makes three blanks in all.
                text += QString(child.attribute("text:c").as_int(1), u' ');
                odfBlankPending = false;
            } else if (name == "text:tab") {
                text += u'\t';
                odfBlankPending = false;
            } else {
                self(self, child);
            }
        }
    };
    walk(walk, paragraph);
    return text;
}

// Visits in document order, an outer paragraph before those nested in it. The walk goes on below a
// paragraph, otherwise those in text boxes would be missed.
template <typename Visit>
void forEachParagraph(Format format, const pugi::xml_document& document, Visit visit) {
    const auto walk = [&](const auto& self, pugi::xml_node node) -> void {
        for (const pugi::xml_node child : node.children()) {
            if (isParagraph(format, child))
                visit(child);
            self(self, child);
        }
    };
    walk(walk, document);
}

// Fills stat for the caller too, since rawEntry takes the method and checksum from it. The flags
// decide whether the bytes come decompressed or as they lie in the package.
QByteArray readFromZip(zip_t* archive, const QString& name, zip_flags_t flags, zip_stat_t& stat) {
    check(zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0, "no such zip entry");
    zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), flags);
    check(file != nullptr, "cannot read a zip entry");
    // Must match the flags: with ZIP_FL_COMPRESSED libzip delivers comp_size bytes, and asking for
    // the full size would end in the short-entry error.
    const zip_uint64_t size = (flags & ZIP_FL_COMPRESSED) ? stat.comp_size : stat.size;
    QByteArray data(qsizetype(size), '\0');
    check(zip_fread(file, data.data(), size) == zip_int64_t(size), "short zip entry");
    zip_fclose(file);
    return data;
}

} // namespace

// Replaces an existing file and adds the entries in the order given, which writeOdt relies on.
void writeZip(const QString& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    check(archive != nullptr, "cannot create the zip package");
    for (const Entry& entry : entries) {
        // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it and
        // reads it only in zip_close. The entries therefore have to stay alive and unchanged until
        // then.
        zip_source_t* source =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        // Once added, the source belongs to the archive. There is no overwrite flag, so a second
        // entry of the same name fails the check below.
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        check(index >= 0, "cannot add a zip entry");
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // Compressing and writing happen here, so a full disk or an unwritable folder shows up only
    // now.
    check(zip_close(archive) == 0, "cannot write the zip package");
}

QStringList entryNames(const QString& path) {
    zip_t* archive = openZip(path);
    QStringList names;
    // The name pointers belong to the archive, so each is copied before zip_discard.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_discard(archive);
    return names;
}

QByteArray readEntry(const QString& path, const QString& name) {
    zip_t* archive = openZip(path);
    zip_stat_t stat;
    const QByteArray data = readFromZip(archive, name, 0, stat);
    zip_discard(archive);
    return data;
}

// The bytes are not decompressed, so a test can tell an entry copied as it was from one compressed
// anew with the same content. The checksum is that of the uncompressed data.
RawEntry rawEntry(const QString& path, const QString& name) {
    zip_t* archive = openZip(path);
    zip_stat_t stat;
    RawEntry raw;
    raw.compressed = readFromZip(archive, name, ZIP_FL_COMPRESSED, stat);
    raw.method = stat.comp_method;
    raw.crc = stat.crc;
    zip_discard(archive);
    return raw;
}

QByteArray archiveComment(const QString& path) {
    zip_t* archive = openZip(path);
    int length = 0;
    const char* text = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    // The length is passed because a comment may contain zero bytes. A null pointer gives an empty
    // result.
    const QByteArray comment(text, text ? length : 0);
    zip_discard(archive);
    return comment;
}

// Follows the end record to the central directory and from each record there to the local header
// and data. Fields that can differ between equal entries are evened out, so entries of two
// packages can be compared. Only the plain 16-bit and 32-bit fields are read, so zip64 packages
// are outside its range.
std::vector<StoredEntry> storedEntries(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly), "cannot read the zip file");
    const QByteArray bytes = file.readAll();
    // Zip numbers have their lowest byte first, so the loop starts at the highest: the bytes 34 12
    // give hex 1234. Reading past either end of the file throws.
    const auto number = [&](qsizetype at, int size) {
        check(at >= 0 && at + size <= bytes.size(), "zip record out of bounds");
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | quint8(bytes[at + i]);
        return qsizetype(value);
    };
    // Searched from the back, because the end record comes last, followed at most by the archive
    // comment.
    const qsizetype end = bytes.lastIndexOf(QByteArrayView("PK\x05\x06"));
    check(end >= 0, "no end of central directory");
    std::vector<StoredEntry> entries;
    qsizetype record = number(end + 16, 4);
    for (qsizetype count = number(end + 10, 2); count > 0; --count) {
        check(bytes.mid(record, 4) == "PK\x01\x02", "damaged central directory");
        const qsizetype nameSize = number(record + 28, 2);
        // 46 fixed bytes, then name, extra field and comment. For [Content_Types].xml with neither
        // of the last two that is 46 + 19 = 65. A wrong sum would fail the signature check on the
        // next record.
        const qsizetype recordSize =
            46 + nameSize + number(record + 30, 2) + number(record + 32, 2);
        const qsizetype local = number(record + 42, 4);
        check(bytes.mid(local, 4) == "PK\x03\x04", "damaged local header");
        // The local header has its own name and extra lengths. The extra field often differs from
        // the central one, so the central lengths would not lead to the data.
        const qsizetype localName = number(local + 26, 2);
        const qsizetype localExtra = number(local + 28, 2);
        StoredEntry entry;
        entry.name = QString::fromUtf8(bytes.mid(record + 46, nameSize));
        entry.centralRecord = bytes.mid(record, recordSize);
        // Bit 3 only says that sizes follow the data in a descriptor, which depends on how the
        // package was written and not on the entry.
        entry.centralRecord[8] = char(entry.centralRecord[8] & ~0x08);
        // Bit 11, in the high byte, marks a UTF-8 name. For a pure ASCII name it changes nothing
        // and is cleared; for others it decides how the name is read, so it stays.
        if (std::all_of(entry.name.cbegin(), entry.name.cend(),
                        [](QChar c) { return c.unicode() < 0x80; }))
            entry.centralRecord[9] = char(entry.centralRecord[9] & ~0x08);
        // The offset of the local header shifts with whatever lies before it, so it is blanked to
        // let an entry move without counting as changed.
        entry.centralRecord.replace(42, 4, QByteArray(4, '\0'));
        entry.localExtra = bytes.mid(local + 30 + localName, localExtra);
        // The compressed size comes from the central record, since the local one may be zero when
        // a descriptor follows the data.
        entry.data = bytes.mid(local + 30 + localName + localExtra, number(record + 20, 4));
        entries.push_back(std::move(entry));
        record += recordSize;
    }
    return entries;
}

// The body and header go in unescaped, so they have to be well-formed fragments that use the
// prefixes declared above. An empty mainType gives an ordinary document; another value makes the
// package declare a different kind.
void writeDocx(const QString& path, const QString& body, const QString& header,
               const QByteArray& mainType) {
    const QByteArray type =
        mainType.isEmpty()
            ? "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
            : mainType;
    const QByteArray contentTypes =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType=")" +
        type +
        R"("/><Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)"
        R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
        R"(</Types>)";
    const QByteArray rels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    // The body's header reference finds its part through rId1 here, so the two have to change
    // together.
    const QByteArray documentRels =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        R"(</Relationships>)";
    // The section properties come after the caller's body, as Word expects them last in it.
    const QByteArray document =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<w:document " +
        wordNamespaces + "><w:body>" + body.toUtf8() +
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rId1"/></w:sectPr></w:body></w:document>)";
    // A header needs at least one paragraph, so an empty one stands in when the caller gives none.
    const QByteArray headerPart =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<w:hdr " +
        wordNamespaces + ">" + (header.isEmpty() ? QByteArray("<w:p/>") : header.toUtf8()) +
        "</w:hdr>";
    const QByteArray styles =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "<w:styles " +
        wordNamespaces +
        R"(><w:style w:type="paragraph" w:styleId="Naslov"><w:name w:val="Naslov"/></w:style></w:styles>)";
    // The image's length is given because its bytes include zeros, at which the literal would
    // otherwise end. It is stored uncompressed, so the package has both kinds of entry.
    writeZip(path,
             {{"[Content_Types].xml", contentTypes},
              {"_rels/.rels", rels},
              {"word/document.xml", document},
              {"word/_rels/document.xml.rels", documentRels},
              {"word/header1.xml", headerPart},
              {"word/styles.xml", styles},
              {"word/media/image1.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true}});
}

void writeOdt(const QString& path, const QString& body, const QString& header,
              const QByteArray& mimetype) {
    // T1 is bold and T2 italic, for spans in the caller's body; formattingOf returns these names.
    const QByteArray content =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "<office:document-content " +
        odfNamespaces +
        R"(><office:automatic-styles>)"
        R"(<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>)"
        R"(<style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>)"
        R"(</office:automatic-styles><office:body><office:text>)" +
        body.toUtf8() + "</office:text></office:body></office:document-content>";
    // An ODT header is no part of its own but sits in the master page of styles.xml, which is why
    // headerPart names that file.
    const QByteArray styles =
        QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)") + "<office:document-styles " +
        odfNamespaces +
        R"(><office:styles><style:style style:name="Body" style:family="paragraph"/></office:styles>)"
        R"(<office:automatic-styles><style:page-layout style:name="pm1"/></office:automatic-styles>)"
        R"(<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"><style:header>)" +
        (header.isEmpty() ? QByteArray("<text:p/>") : header.toUtf8()) +
        "</style:header></style:master-page></office:master-styles></office:document-styles>";
    const QByteArray manifest =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
        R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type=")" +
        mimetype +
        R"("/><manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
        R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
        R"(</manifest:manifest>)";
    // ODF wants mimetype first and uncompressed, so that the type can be read at a fixed place in
    // the file. The manifest repeats the same type.
    writeZip(path, {{"mimetype", mimetype, true},
                    {"content.xml", content},
                    {"styles.xml", styles},
                    {"META-INF/manifest.xml", manifest}});
}

void write(Format format, const QString& path, const QString& body, const QString& header) {
    if (format == Format::Docx)
        writeDocx(path, body, header);
    else
        writeOdt(path, body, header);
}

QString bodyPart(Format format) {
    return format == Format::Docx ? QStringLiteral("word/document.xml")
                                  : QStringLiteral("content.xml");
}

QString headerPart(Format format) {
    return format == Format::Docx ? QStringLiteral("word/header1.xml")
                                  : QStringLiteral("styles.xml");
}

// Empty paragraphs give empty strings, so an index here matches the same index in paragraphStyles.
QStringList paragraphTexts(Format format, const QByteArray& part) {
    const pugi::xml_document document = parse(part);
    QStringList texts;
    forEachParagraph(format, document,
                     [&](pugi::xml_node paragraph) { texts << ownText(format, paragraph); });
    return texts;
}

QStringList paragraphStyles(Format format, const QByteArray& part) {
    const pugi::xml_document document = parse(part);
    QStringList styles;
    forEachParagraph(format, document, [&](pugi::xml_node paragraph) {
        // pugixml answers a missing child or attribute with an empty value, so a paragraph without
        // a style adds an empty string.
        styles << QString::fromUtf8(
            format == Format::Docx
                ? paragraph.child("w:pPr").child("w:pStyle").attribute("w:val").value()
                : paragraph.attribute("text:style-name").value());
    });
    return styles;
}

QString formattingOf(Format format, const QByteArray& part, const QString& text) {
    const pugi::xml_document document = parse(part);
    const QByteArray wanted = text.toUtf8();
    // Takes the first text node that contains the wanted text. Text split over several runs or
    // spans is not found, since each node is searched by itself.
    const pugi::xml_node found = document.find_node([&](pugi::xml_node node) {
        return node.type() == pugi::node_pcdata &&
               std::string_view(node.value()).find(wanted.constData()) != std::string_view::npos;
    });
    check(bool(found), "text not found");
    QStringList names;
    // Climbs from the text to the nearest run or span and stops there, so the formatting of an
    // outer run around a text box does not count.
    for (pugi::xml_node node = found.parent(); node; node = node.parent()) {
        const std::string_view name = node.name();
        if (format == Format::Docx && name == "w:r") {
            // Lists the properties by name without their prefix, so w:b and w:i give "b,i". Their
            // values are not looked at: a property switched off by its value is listed too.
            for (const pugi::xml_node property : node.child("w:rPr").children())
                names << QString::fromUtf8(property.name()).section(u':', 1);
            break;
        }
        if (format == Format::Odt && name == "text:span")
            return QString::fromUtf8(node.attribute("text:style-name").value());
    }
    // Empty when a DOCX run has no properties or when ODT text lies outside any span.
    return names.join(u',');
}

} // namespace TestDocuments
