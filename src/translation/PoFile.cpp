/*
 * Turns a catalogue into the bytes of a .po file and such bytes back into a catalogue. Writing
 * builds one string, with the texts passed through field and quoted, and encodes it as UTF-8 at
 * the end. Reading decodes the whole input first, then goes through it line by line and gathers
 * one RawEntry until a blank line, a comment or the next keyword closes it; only then is it
 * checked and appended. Input that cannot be read leaves through fail as an exception, so the
 * caller gets a full catalogue or none.
 */
#include "PoFile.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The characters written as a backslash and a letter, with their letters.
constexpr std::pair<char16_t, char16_t> letterEscapes[] = {
    {u'"', u'"'},  {u'\\', u'\\'}, {u'\n', u'n'}, {u'\t', u't'}, {u'\r', u'r'},
    {u'\a', u'a'}, {u'\b', u'b'},   {u'\f', u'f'}, {u'\v', u'v'}, {u'\'', u'\''}, {u'?', u'?'}};
// Written as escapes: the first nine; the last two are only read.
constexpr int writtenEscapes = 9;

// A text between double quotes, with the C escapes of the format.
QString quoted(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        // The search ends after the ninth pair, so an apostrophe or a question mark goes out as it
        // is, although unquote accepts both escapes.
        const auto* escape = std::find_if(letterEscapes, letterEscapes + writtenEscapes,
                                          [c](const auto& e) { return e.first == c.unicode(); });
        if (escape != letterEscapes + writtenEscapes) {
            out += u'\\';
            out += QChar(escape->second);
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Padded to three octal digits: 0x1b becomes \033. As unquote takes no more than
            // three, a digit that follows in the text is not drawn into the escape.
            out += u"\\%1"_s.arg(uint(c.unicode()), 3, 8, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// A keyword and its text; a text with line breaks inside goes on lines of its own, each ending
// after its line break, as gettext writes them.
QString field(const char* keyword, const QString& text) {
    const QString start = QLatin1String(keyword) + u' ';
    const qsizetype inner = text.indexOf(u'\n');
    // A text whose first line break is its last character stays on one line, as does an empty one.
    // "a\nb" instead gives an empty string after the keyword, then "a\n" and "b" on lines of their
    // own.
    if (inner < 0 || inner == text.size() - 1)
        return start + quoted(text) + u'\n';
    QString out = start + u"\"\"\n"_s;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype end = text.indexOf(u'\n', from);
        // Each piece keeps its line break, so joining the pieces on reading restores the text
        // exactly. "a\nb\n" gives two pieces and no empty third, because from then equals the
        // size.
        const qsizetype to = end < 0 ? text.size() : end + 1;
        out += quoted(QStringView(text).mid(from, to - from)) + u'\n';
        from = to;
    }
    return out;
}

// One line of the file being read.
struct Line {
    int number = 0;
    // A view into the decoded text, which has to outlive the line.
    QStringView text;
};

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Never returns, so callers need no value after it. Lines count from 1; decode passes 0 when the
// error belongs to no single line.
[[noreturn]] void fail(int line, const QString& reason) {
    throw EExchangeError(line, reason);
}

// An escaped byte: one of the file's charset, which only for ASCII is the character itself.
QChar escapedByte(const Line& line, uint value) {
    // \303 is 195 and is refused: it could be one byte of a longer character, and the file is
    // already decoded when escapes are resolved, so the bytes can no longer be joined.
    if (value > 0x7f)
        fail(line.number, u"an escaped byte above 127 is not supported; write the character"_s);
    return QChar(value);
}

// The text of a string that starts at from ("..."), its escapes resolved; from ends past it.
QString unquote(const Line& line, qsizetype from) {
    const QStringView text = line.text;
    if (from >= text.size() || text[from] != u'"')
        fail(line.number, u"a string between double quotes is expected"_s);
    QString out;
    qsizetype i = from + 1;
    // Stops at the first bare quote; an escaped one does not reach this test, because the escape
    // branch steps over it.
    for (; i < text.size() && text[i] != u'"'; ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            fail(line.number, u"the string ends in a backslash"_s);
        const char16_t c = text[i].unicode();
        const auto* escape = std::find_if(std::begin(letterEscapes), std::end(letterEscapes),
                                          [c](const auto& e) { return e.second == c; });
        if (escape != std::end(letterEscapes)) {
            out += QChar(escape->first);
            continue;
        }
        // A byte: \x and up to two hexadecimal digits, or up to three octal ones.
        const int base = c == u'x' ? 16 : 8;
        // In \x41 the digits start after the x; in \101 the character at i is itself the first
        // digit. Both give 65, the letter A.
        const qsizetype first = base == 16 ? i + 1 : i;
        qsizetype end = first;
        while (end < text.size() && end < first + (base == 16 ? 2 : 3) &&
               (base == 16 ? isHexDigit(text[end]) : text[end] >= u'0' && text[end] <= u'7'))
            ++end;
        // In base 8 this also catches every character that is no known escape: \q ends here, and
        // so does \8.
        if (end == first)
            fail(line.number, base == 16 ? u"\\x without hexadecimal digits"_s
                                         : u"unknown escape \\%1"_s.arg(QChar(c)));
        out += escapedByte(line, text.mid(first, end - first).toUInt(nullptr, base));
        // Back to the last digit, because the loop's own ++i moves on to the character after it.
        i = end - 1;
    }
    if (i >= text.size())
        fail(line.number, u"the string has no closing double quote"_s);
    if (!text.mid(i + 1).trimmed().isEmpty())
        fail(line.number, u"text after the closing double quote"_s);
    return out;
}

// An entry as it is read: each keyword's text and where it started.
struct RawEntry {
    // Optional rather than just empty: an empty msgid can mark the header and an empty msgstr an
    // untranslated entry, and neither is the same as a missing keyword.
    std::optional<QString> context;
    std::optional<QString> id;
    std::optional<QString> text;
    bool fuzzy = false;
    // The first flag or keyword line of the entry, 0 until there is one.
    int line = 0;
    // The line of msgctxt, or of msgid when no msgctxt came before it.
    int contextLine = 0;
};

// The header's fields: "Name: value" lines.
QString headerField(const QString& header, const QString& name) {
    for (const QString& line : header.split(u'\n')) {
        // Split at the first colon only, so a value may contain colons itself; a line that starts
        // with one has no name and is passed over.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The text of the file in the charset its header names (UTF-8 when it names none).
QString decode(const QByteArray& bytes) {
    static const QRegularExpression charset(u"charset=([A-Za-z0-9._:-]+)"_s);
    // Latin-1 gives every byte a character, so the charset can be searched for before it is known.
    // A charset named after the first 4096 bytes is not seen, and the file is then read as UTF-8.
    const QString latin = QString::fromLatin1(bytes.left(4096));
    const QRegularExpressionMatch match = charset.match(latin);
    const QString name = match.hasMatch() ? match.captured(1) : u"UTF-8"_s;
    // Stateless makes a character cut off at the end of the bytes an error instead of keeping it
    // for a further call.
    QStringDecoder decoder(qPrintable(name), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        // Reached only with a match, since the default UTF-8 is a known charset; the line is one
        // more than the line breaks before the match.
        const int line = int(latin.left(match.capturedStart()).count(u'\n')) + 1;
        fail(line, u"the charset %1 is not known"_s.arg(name));
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(0, u"the file is not valid %1"_s.arg(name));
    // A byte order mark left in the text would cling to the first keyword or comment sign, and
    // that line would be refused as unknown.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

} // namespace

QByteArray WritePoFile(const ExchangeCatalogue& catalogue, const QString& program) {
    QString out;
    // The header is the entry with an empty msgid and no msgctxt, which is how ReadPoFile
    // recognises it; its fields follow as continuation strings of the empty msgstr.
    out += u"msgid \"\"\nmsgstr \"\"\n"_s;
    const QString fields[] = {
        u"Project-Id-Version: "_s + program,
        u"PO-Revision-Date: "_s,
        u"Last-Translator: "_s,
        u"Language-Team: "_s,
        u"Language: "_s + catalogue.isoLanguage,
        u"MIME-Version: 1.0"_s,
        u"Content-Type: text/plain; charset=UTF-8"_s,
        u"Content-Transfer-Encoding: 8bit"_s,
        u"X-Sorvi-Language: "_s + catalogue.language,
    };
    // The line break goes inside the quotes, because headerField later splits the joined text
    // there.
    for (const QString& header : fields)
        out += quoted(QString(header + u'\n')) + u'\n';
    for (const ExchangeEntry& entry : catalogue.entries) {
        out += u'\n';
        // An unfinished entry without a text needs no flag, as an empty msgstr is read back as
        // unfinished anyway.
        if (!entry.finished && !entry.translation.isEmpty())
            out += u"#, fuzzy\n"_s;
        out += field("msgctxt", entry.formName + u'|' + entry.name);
        out += field("msgid", entry.source);
        out += field("msgstr", entry.translation);
    }
    return out.toUtf8();
}

ExchangeCatalogue ReadPoFile(const QByteArray& bytes) {
    const QString text = decode(bytes);
    ExchangeCatalogue catalogue;
    std::optional<QString> header;
    RawEntry entry;
    QString* open = nullptr; // the keyword text that continuation lines add to

    // Closes the entry gathered so far: checks it, keeps it as the header or appends it to the
    // catalogue, and empties entry for the next one. The line given is where the end was noticed,
    // used when msgstr is missing.
    auto finish = [&](int line) {
        // Cleared before the resets of entry, which destroy the text it points to.
        open = nullptr;
        // No keyword yet, as after two blank lines. The reset also drops a flag that stood alone,
        // so it cannot make a later entry fuzzy.
        if (!entry.id && !entry.context && !entry.text) {
            entry = {};
            return;
        }
        if (!entry.id)
            fail(entry.line, u"the entry has no msgid"_s);
        if (!entry.text)
            fail(line, u"the entry has no msgstr"_s);
        // Only the header may lack a context, once and at any place in the file. An empty msgid
        // with a context is an ordinary entry whose source text is empty.
        if (!entry.context) {
            if (!entry.id->isEmpty())
                fail(entry.line, u"the entry has no msgctxt FORMNAME|NAME"_s);
            if (header)
                fail(entry.line, u"a second header"_s);
            header = *entry.text;
            entry = {};
            return;
        }
        // The first bar divides the names, so an entry name may contain one but a form name may
        // not: FORM|A|B is read as form FORM and entry A|B.
        const qsizetype bar = entry.context->indexOf(u'|');
        if (bar < 0)
            fail(entry.contextLine, u"the context '%1' has no \"|\""_s.arg(*entry.context));
        ExchangeEntry& read = catalogue.entries.emplace_back();
        read.formName = entry.context->left(bar);
        read.name = entry.context->mid(bar + 1);
        if (read.formName.isEmpty() || read.name.isEmpty())
            fail(entry.contextLine,
                 u"the context '%1' lacks a form or an entry name"_s.arg(*entry.context));
        read.source = *entry.id;
        read.translation = *entry.text;
        read.finished = !entry.fuzzy && !read.translation.isEmpty();
        read.line = entry.contextLine;
        entry = {};
    };

    int number = 0;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        ++number;
        const Line line{number, raw.endsWith(u'\r') ? raw.chopped(1) : raw};
        const QStringView trimmed = line.text.trimmed();
        if (trimmed.isEmpty()) {
            finish(number);
            continue;
        }
        if (trimmed.startsWith(u'#')) {
            // A comment after a msgstr belongs to the next entry, so the current one is closed
            // before the flags are read; an earlier comment leaves it open.
            if (entry.text)
                finish(number);
            if (trimmed.startsWith(u"#,")) {
                for (const QStringView flag : trimmed.mid(2).split(u','))
                    entry.fuzzy = entry.fuzzy || flag.trimmed() == u"fuzzy";
                if (!entry.line)
                    entry.line = number;
            }
            continue;
        }
        if (trimmed.startsWith(u'"')) {
            // Nothing is open at the start or once an entry has been closed, so a string there
            // belongs to no keyword.
            if (!open)
                fail(number, u"a string without msgctxt, msgid or msgstr before it"_s);
            *open += unquote(Line{number, trimmed}, 0);
            continue;
        }
        const qsizetype space = trimmed.indexOf(u' ');
        const QStringView keyword = space < 0 ? trimmed : trimmed.left(space);
        const Line rest{number, space < 0 ? QStringView() : trimmed.mid(space + 1).trimmed()};
        if (keyword == u"msgid_plural" || keyword.startsWith(u"msgstr["))
            fail(number, u"plural forms are not supported"_s);
        if (keyword == u"msgctxt" || keyword == u"msgid") {
            // The next entry may follow a msgstr without a blank line between them.
            if (entry.text)
                finish(number);
            std::optional<QString>& target = keyword == u"msgctxt" ? entry.context : entry.id;
            // Refuses a second msgctxt or msgid in one entry, and a msgctxt that comes after the
            // msgid.
            if (target || (keyword == u"msgctxt" && entry.id))
                fail(number, u"%1 out of place"_s.arg(keyword));
            target = unquote(rest, 0);
            open = &*target;
            if (!entry.line)
                entry.line = number;
            if (keyword == u"msgctxt")
                entry.contextLine = number;
            else if (!entry.contextLine)
                entry.contextLine = number;
        } else if (keyword == u"msgstr") {
            if (!entry.id || entry.text)
                fail(number, u"msgstr out of place"_s);
            entry.text = unquote(rest, 0);
            open = &*entry.text;
        } else {
            fail(number, u"unknown keyword '%1'"_s.arg(keyword));
        }
    }
    // Closes an entry that runs to the last line; after a final line break the loop has already
    // closed it and this does nothing.
    finish(number);
    // Both languages stay empty without a header, and a field missing from it reads as empty too,
    // so the caller has to expect that.
    if (header) {
        catalogue.language = headerField(*header, u"X-Sorvi-Language"_s).toUpper();
        catalogue.isoLanguage = headerField(*header, u"Language"_s);
    }
    return catalogue;
}
