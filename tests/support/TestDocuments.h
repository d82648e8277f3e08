#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Small .docx and .odt packages built from XML snippets, and readers of what the engine wrote.
namespace TestDocuments {

// The formats under test.
enum class Format { Docx, Odt };

// An entry of a zip package; stored entries are written without compression.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// Writes a zip package with entries in the given order.
void writeZip(const QString& path, const std::vector<Entry>& entries);

// The names of a package's entries, in order.
QStringList entryNames(const QString& path);

// The uncompressed content of an entry.
QByteArray readEntry(const QString& path, const QString& name);

// An entry's stored bytes (still compressed), compression method and CRC, for byte comparisons.
struct RawEntry {
    QByteArray compressed;
    int method = 0;
    quint32 crc = 0;
    bool operator==(const RawEntry&) const = default;
};
RawEntry rawEntry(const QString& path, const QString& name);

// The archive's comment, as stored.
QByteArray archiveComment(const QString& path);

// An entry as its bytes stand in the file: its central directory record, its local header's
// extra field and its compressed data. Left out are what a copy may write either way: the local
// header offset, which moves when an entry before it changes, and the flags that say the sizes
// follow the data (bit 3) and that an ASCII name is UTF-8 (bit 11).
struct StoredEntry {
    QString name;
    QByteArray centralRecord;
    QByteArray localExtra;
    QByteArray data;
    bool operator==(const StoredEntry&) const = default;
};

// The entries of a zip file in central directory order, read from its bytes.
std::vector<StoredEntry> storedEntries(const QString& path);

// A .docx whose body and default header hold the given WordprocessingML; mainType is the main
// part's content type (a document by default).
void writeDocx(const QString& path, const QString& body, const QString& header = {},
               const QByteArray& mainType = {});

// An .odt whose office:text and master page header hold the given OpenDocument markup.
void writeOdt(const QString& path, const QString& body, const QString& header = {},
              const QByteArray& mimetype = "application/vnd.oasis.opendocument.text");

// Writes a document of format with body and header markup.
void write(Format format, const QString& path, const QString& body, const QString& header = {});

// The part holding the body of format ("word/document.xml", "content.xml").
QString bodyPart(Format format);

// The part holding the header of format ("word/header1.xml", "styles.xml").
QString headerPart(Format format);

// The text of each paragraph in part, in document order, read as a word processor reads it
// (unpreserved blanks trimmed, ODF blanks collapsed, tabs as '\t'); a nested paragraph (text box)
// is listed after the paragraph that holds it.
QStringList paragraphTexts(Format format, const QByteArray& part);

// The paragraph style of each paragraph in part.
QStringList paragraphStyles(Format format, const QByteArray& part);

// The formatting of the first text that contains text: the run property names ("b,i") in
// WordprocessingML, the style of the innermost span in OpenDocument.
QString formattingOf(Format format, const QByteArray& part, const QString& text);

} // namespace TestDocuments
