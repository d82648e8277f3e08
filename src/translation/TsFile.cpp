/*
 * Converts a catalogue of translations to and from the TS format of Qt Linguist. A form becomes a
 * context and an entry's name travels in the message's comment element, so a message without a
 * comment cannot be read back. Reading descends from ReadTsFile through readContext and
 * readMessage to readText, and each level consumes its element up to the end tag so that its
 * caller continues with the next sibling. Whatever cannot be represented ends the reading with an
 * EExchangeError that carries a line number.
 */
#include "TsFile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

// Characters XML cannot carry as text (and a carriage return, which a reader would turn into a
// line feed): Linguist writes them as byte elements.
bool asByte(QChar c) {
    return c.unicode() < 0x20 && c != u'\n' && c != u'\t';
}

// Half a UTF-16 pair, which an encoding's leftover can give, is no character a file can carry:
// it becomes U+FFFD, as undecodable bytes do.
QString whole(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i); // read without detaching: most texts need no change
        // A high half followed by a low half is a complete character, so both are stepped over;
        // D83D standing alone becomes U+FFFD.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Writes the runs between byte characters as ordinary text. For A, a carriage return and B it
// writes A, an empty byte element with the value xd, and then B.
void writeText(QXmlStreamWriter& writer, const QString& given) {
    const QString text = whole(given);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!asByte(text[i]))
            continue;
        writer.writeCharacters(text.mid(from, i - from));
        writer.writeEmptyElement(u"byte"_s);
        writer.writeAttribute(u"value"_s, u"x"_s + QString::number(text[i].unicode(), 16));
        from = i + 1;
    }
    writer.writeCharacters(text.mid(from));
}

void writeElement(QXmlStreamWriter& writer, const QString& name, const QString& text,
                  bool unfinished = false) {
    writer.writeStartElement(name);
    // The attribute has to come before the text, because the start tag closes once content is
    // written.
    if (unfinished)
        writer.writeAttribute(u"type"_s, u"unfinished"_s);
    writeText(writer, text);
    writer.writeEndElement();
}

// Reports the line the reader has reached; errors found only after an element has ended use a line
// saved earlier instead.
[[noreturn]] void fail(const QXmlStreamReader& reader, const QString& reason) {
    throw EExchangeError(int(reader.lineNumber()), reason);
}

// The text of the current element up to its end, byte elements included.
QString readText(QXmlStreamReader& reader) {
    QString text;
    // The first end tag seen here is the element's own, since nested elements are consumed whole
    // by skipCurrentElement.
    while (reader.readNext() != QXmlStreamReader::EndElement) {
        // A malformed document yields no further end tag, so without this test the loop would not
        // finish.
        if (reader.hasError())
            fail(reader, reader.errorString());
        if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isStartElement() && reader.name() == u"byte") {
            const QStringView value = reader.attributes().value(u"value"_s);
            bool ok = false;
            // "x41" is read as hexadecimal and "65" as decimal, and both give A. A missing value
            // fails the conversion and is refused like one above 0xff.
            const uint code =
                value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
            if (!ok || code > 0xff)
                fail(reader, u"the byte value '%1' is not a byte"_s.arg(value));
            text += QChar(char16_t(code));
            reader.skipCurrentElement();
        } else if (reader.isStartElement()) {
            // Unknown elements are skipped along with their text; these two are refused because
            // skipping them would silently lose translations.
            if (reader.name() == u"numerusform" || reader.name() == u"lengthvariant")
                fail(reader, u"plural forms and length variants are not supported"_s);
            reader.skipCurrentElement();
        }
    }
    return whole(std::move(text));
}

// One message of a context; false for an obsolete or vanished one.
bool readMessage(QXmlStreamReader& reader, const QString& context, ExchangeEntry& entry) {
    entry.formName = context;
    // Saved at the start tag, because the checks at the end run when the reader has already moved
    // past the message.
    entry.line = int(reader.lineNumber());
    if (reader.attributes().value(u"numerus"_s) == u"yes")
        fail(reader, u"plural forms are not supported"_s);
    bool named = false;
    bool translated = false;
    bool current = true;
    bool unfinished = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"source") {
            entry.source = readText(reader);
        } else if (reader.name() == u"comment") {
            entry.name = readText(reader);
            named = true;
        } else if (reader.name() == u"translation") {
            const QStringView type = reader.attributes().value(u"type"_s);
            // The message is still read to its end so the reader stays in step. A missing type
            // counts as current and finished.
            current = type != u"obsolete" && type != u"vanished";
            unfinished = type == u"unfinished";
            entry.translation = readText(reader);
            translated = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    // readNextStartElement returns false at the end tag and on an error alike, so a truncated file
    // would otherwise pass for a complete message.
    if (reader.hasError())
        fail(reader, reader.errorString());
    // Comes before the checks below, so an obsolete message may lack a comment without failing the
    // file.
    if (!current)
        return false;
    if (!named || entry.name.isEmpty())
        throw EExchangeError(entry.line, u"the message in context %1 has no comment, which "
                                         "names its entry"_s.arg(context));
    if (!translated)
        throw EExchangeError(entry.line,
                             u"the message %1|%2 has no translation"_s.arg(context, entry.name));
    // An empty translation is never finished, even when the file does not mark it as unfinished.
    entry.finished = !unfinished && !entry.translation.isEmpty();
    return true;
}

void readContext(QXmlStreamReader& reader, ExchangeCatalogue& catalogue) {
    const int line = int(reader.lineNumber());
    QString name;
    bool named = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"name") {
            name = readText(reader);
            named = true;
        } else if (reader.name() == u"message") {
            // The name becomes each entry's formName, so it must precede the first message.
            if (!named || name.isEmpty())
                fail(reader, u"a message before its context's name"_s);
            ExchangeEntry entry;
            if (readMessage(reader, name, entry))
                catalogue.entries.push_back(std::move(entry));
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        fail(reader, reader.errorString());
    if (!named || name.isEmpty())
        throw EExchangeError(line, u"a context without a name"_s);
}

} // namespace

QByteArray WriteTsFile(const ExchangeCatalogue& catalogue) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeDTD(u"<!DOCTYPE TS>"_s);
    writer.writeStartElement(u"TS"_s);
    writer.writeAttribute(u"version"_s, u"2.1"_s);
    writer.writeAttribute(u"language"_s, catalogue.isoLanguage);
    const QString* context = nullptr;
    for (const ExchangeEntry& entry : catalogue.entries) {
        // Only neighbouring entries share a context: forms A, A, B give two contexts, but A, B, A
        // give three, so entries should arrive grouped by form.
        if (!context || *context != entry.formName) {
            if (context)
                writer.writeEndElement();
            writer.writeStartElement(u"context"_s);
            writeElement(writer, u"name"_s, entry.formName);
            // Points into the catalogue, which stays unchanged while it is written.
            context = &entry.formName;
        }
        writer.writeStartElement(u"message"_s);
        writeElement(writer, u"source"_s, entry.source);
        writeElement(writer, u"comment"_s, entry.name);
        writeElement(writer, u"translation"_s, entry.translation, !entry.finished);
        writer.writeEndElement();
    }
    if (context)
        writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

ExchangeCatalogue ReadTsFile(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    ExchangeCatalogue catalogue;
    if (!reader.readNextStartElement()) {
        // A parser error is reported first, as it says more than the missing root element.
        if (reader.hasError())
            fail(reader, reader.errorString());
        fail(reader, u"the file has no TS element"_s);
    }
    if (reader.name() != u"TS")
        fail(reader, u"the root element is %1, not TS"_s.arg(reader.name()));
    catalogue.isoLanguage = reader.attributes().value(u"language"_s).toString();
    while (reader.readNextStartElement()) {
        if (reader.name() == u"context")
            readContext(reader, catalogue);
        else
            reader.skipCurrentElement();
    }
    if (reader.hasError())
        fail(reader, reader.errorString());
    // The loop above stops at the root's end tag; reading on to the end of the input also catches
    // malformed content after it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            fail(reader, reader.errorString());
    }
    return catalogue;
}
