/*
 * Keeps an INI file in memory as sections of lines, so that lines nobody changed are written back
 * as they were read. Load fills text_ and parse cuts it into views, with an index from section
 * name to position and a KeyTable in each section from key to line. Reads go through both indexes;
 * writes and deletions insert or mark lines and set modified_, and Save joins the result. Removed
 * sections and lines stay in their vectors, because the indexes hold positions. The views point
 * into text_, so it must not change while sections exist.
 */
#include "ProfileFile.h"

#include "TextLines.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {

const QString stampFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Folds A to Z only, so "Ä" and "ä" stay different keys.
char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Control characters count as blanks too, so a tab is trimmed like a space.
bool isBlank(QChar c) {
    return c.unicode() <= ' ';
}

// A text of blanks alone gives an empty view: first reaches last, and the second loop does not
// run.
QStringView trimmed(QStringView text) {
    qsizetype first = 0, last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool blankAtAnEnd(const QString& text) {
    return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
}

} // namespace

// One line of the file: an entry (key and value) or any other line, kept as read.
struct ProfileFile::Line {
    QStringView raw;
    // A view of the text as read, or of ownKey for a key written since.
    QStringView key;
    // Owns the characters that key views. Moving a Line hands over the same buffer, so key stays
    // valid when the vector grows or shifts.
    QString ownKey;
    QString value;
    bool entry = false;
    // Save writes such a line from key and value, an unchanged one from raw.
    bool changed = false;
    bool removed = false;
};

// A section: its header line (none for the lines before the first header) and its lines.
struct ProfileFile::Section {
    QString name;
    QStringView header;
    bool hasHeader = false;
    bool removed = false;
    std::vector<Line> lines;
    KeyTable keys;
    // Index of the last entry line, also when that line has been removed since; -1 without
    // entries.
    qsizetype lastEntry = -1;
};

// Keys that compare equal must hash alike: "A" (0x41) and "a" (0x61) both give 0x61 once bit 0x20
// is set. The bit also merges some different characters, such as "@" (0x40) and 0x60, which costs
// only a further comparison.
size_t ProfileFile::CaseInsensitiveHash::operator()(QStringView text) const {
    // Four UTF-16 units at a time, each with the bit that tells ASCII letters' cases apart set.
    constexpr quint64 caseBits = 0x0020002000200020ull;
    constexpr quint64 multiplier = 0x9e3779b97f4a7c15ull;
    quint64 hash = quint64(text.size()) * multiplier;
    const QChar* data = text.data();
    qsizetype left = text.size();
    for (; left >= 4; left -= 4, data += 4) {
        quint64 word;
        // Copied because the characters need not be aligned for a 64-bit read.
        std::memcpy(&word, data, sizeof word);
        hash = (hash ^ (word | caseBits)) * multiplier;
        hash ^= hash >> 29;
    }
    for (; left > 0; --left, ++data)
        hash = (hash ^ (data->unicode() | 0x20u)) * multiplier;
    // The finaliser of MurmurHash3, so that the low bits a table takes depend on every unit.
    hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;
    hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return size_t(hash ^ (hash >> 33));
}

// Probes from the key's home slot onwards until the key or an empty slot turns up. Removed slots
// are passed over, since a key placed behind them would otherwise be lost. At most half the slots
// are taken, so an empty one ends the search for a missing key.
size_t ProfileFile::KeyTable::slotOf(QStringView key, const std::vector<Line>& lines) const {
    if (slots_.empty())
        return size_t(-1);
    const quint32 hash = quint32(CaseInsensitiveHash()(key));
    // The size is a power of two (16, 32 and so on), so the mask does the work of a modulo.
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.line == empty)
            return size_t(-1);
        if (slot.line != removed && slot.hash == hash &&
            CaseInsensitiveEqual()(lines[slot.line].key, key))
            return i;
    }
}

qsizetype ProfileFile::KeyTable::find(QStringView key, const std::vector<Line>& lines) const {
    const size_t slot = slotOf(key, lines);
    return slot == size_t(-1) ? -1 : qsizetype(slots_[slot].line);
}

// Only grow calls this, with keys already known to differ, so no comparison is needed.
void ProfileFile::KeyTable::place(quint32 hash, quint32 line) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].line != empty)
        i = (i + 1) & mask;
    slots_[i] = {hash, line};
}

// Starts at 16 slots, then doubles, dropping the removed slots on the way. The stored hashes spare
// reading the keys again.
void ProfileFile::KeyTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot());
    taken_ = 0;
    for (const Slot& slot : old)
        if (slot.line != empty && slot.line != removed) {
            place(slot.hash, slot.line);
            ++taken_;
        }
}

// A key already in the table keeps its line, which makes the first of two duplicates win. With 16
// slots the ninth key triggers growth, as (8 + 1) * 2 is more than 16.
void ProfileFile::KeyTable::addFirst(QStringView key, size_t line, const std::vector<Line>& lines) {
    // At most half the slots taken, removed ones included, keeps the probes short.
    if ((taken_ + 1) * 2 > slots_.size())
        grow();
    const quint32 hash = quint32(CaseInsensitiveHash()(key));
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (; slots_[i].line != empty; i = (i + 1) & mask)
        if (slots_[i].line != removed && slots_[i].hash == hash &&
            CaseInsensitiveEqual()(lines[slots_[i].line].key, key))
            return;
    slots_[i] = {hash, quint32(line)};
    ++taken_;
}

// The slot is marked, not emptied, so that probes for keys behind it go on. It stays counted in
// taken_ until the table grows.
void ProfileFile::KeyTable::remove(QStringView key, const std::vector<Line>& lines) {
    const size_t slot = slotOf(key, lines);
    if (slot != size_t(-1))
        slots_[slot].line = removed;
}

bool ProfileFile::CaseInsensitiveEqual::operator()(QStringView a, QStringView b) const {
    if (a.size() != b.size())
        return false;
    // The same spelling is settled by one memcmp; the folding loop runs only for texts of equal
    // length that differ.
    if (std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i].unicode()) != folded(b[i].unicode()))
            return false;
    return true;
}

ProfileFile::ProfileFile(const QString& path) : path_(path) {}

ProfileFile::~ProfileFile() = default;

// Rebuilds everything from the disk and drops unsaved changes. parse runs after a failed read as
// well, so the leading section is there in either case.
bool ProfileFile::Load() {
    sections_.clear();
    sectionIndex_.clear();
    modified_ = false;
    // Taken before the read, so that a change made to the file in between shows up in
    // UnchangedOnDisk.
    recordStamp();
    QByteArray bytes;
    const bool read = ReadTextFile(path_, bytes, error_);
    DecodedText decoded = DecodeTextLines(bytes);
    crlf_ = decoded.crlf;
    if (decoded.binary) {
        error_ = QStringLiteral("%1 is not a text file; it is read as empty").arg(path_);
        modified_ = true;
        decoded.text.clear();
    }
    parse(std::move(decoded.text));
    return read && !decoded.binary;
}

// Splits the text at line feeds. The first section takes the lines before the first header; it is
// not put in the index, so lookups by name do not reach it.
void ProfileFile::parse(QString text) {
    text_ = std::move(text);
    sections_.push_back(std::make_unique<Section>());
    if (text_.isEmpty())
        return;
    Section* section = sections_.back().get();
    for (QStringView rest(text_);;) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        const QStringView raw = end < 0 ? rest : rest.first(end);
        const QStringView content = trimmed(raw);
        if (content.startsWith(QLatin1Char('['))) {
            const qsizetype close = content.indexOf(QLatin1Char(']'));
            sections_.push_back(std::make_unique<Section>());
            section = sections_.back().get();
            // Without a "]" the name runs to the end of the line: "[abc" has size 4 and gives the
            // 3 characters from position 1. Text after a "]" is not part of the name but stays in
            // header.
            section->name =
                trimmed(content.sliced(1, (close < 0 ? content.size() : close) - 1)).toString();
            section->header = raw;
            section->hasHeader = true;
            indexSection(sections_.size() - 1);
        } else {
            Line line;
            line.raw = raw;
            const qsizetype equals = content.indexOf(QLatin1Char('='));
            // A line such as "=x" has no key and is kept as plain text, while "a=b=c" gives the
            // key a and the value b=c.
            if (equals > 0 && !content.startsWith(QLatin1Char(';'))) {
                line.entry = true;
                line.key = trimmed(content.first(equals));
                line.value = trimmed(content.sliced(equals + 1)).toString();
                // Runs before push_back, so the size is the index this line is about to get.
                section->keys.addFirst(line.key, section->lines.size(), section->lines);
                section->lastEntry = qsizetype(section->lines.size());
            }
            section->lines.push_back(std::move(line));
        }
        if (end < 0)
            break;
        rest = rest.sliced(end + 1);
    }
}

void ProfileFile::indexSection(size_t position) {
    // emplace leaves an existing name alone, so of several sections with one name the first is
    // read.
    sectionIndex_.emplace(sections_[position]->name, position);
}

bool ProfileFile::Save() {
    if (!modified_)
        return true;
    const QLatin1Char lineEnd('\n');
    QString out;
    out.reserve(text_.size() + 64);
    for (const auto& section : sections_) {
        if (section->removed)
            continue;
        if (section->hasHeader) {
            // Only a section added by sectionForWriting has a null header; one read from the file
            // goes out with its own spacing.
            if (section->header.isNull())
                out += QLatin1Char('[') + section->name + QLatin1Char(']');
            else
                out += section->header;
            out += lineEnd;
        }
        for (const Line& line : section->lines) {
            if (line.removed)
                continue;
            // A changed line loses its spacing: "a = 1" set to 2 comes out as "a=2", the key
            // spelled as in the file.
            if (line.changed) {
                out += line.key;
                out += QLatin1Char('=');
                out += line.value;
            } else {
                out += line.raw;
            }
            out += lineEnd;
        }
    }
    QByteArray bytes = out.toUtf8();
    // In UTF-8 the line feed byte is part of no other character, so the replacement can work on
    // bytes.
    if (crlf_)
        bytes.replace("\n", "\r\n");
    if (!ReplaceTextFile(path_, bytes, error_, durability_))
        return false;
    recordStamp();
    modified_ = false;
    return true;
}

// When stat fails the default stamp is returned, so a file missing both times compares as
// unchanged. Seconds and nanoseconds are joined: 1 s and 5 ns give 1000000005.
ProfileFile::Stamp ProfileFile::stampOf(const QString& path) {
    struct stat info {};
    Stamp stamp;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = info.st_ino;
    return stamp;
}

void ProfileFile::recordStamp() {
    stamp_ = stampOf(path_);
}

bool ProfileFile::UnchangedOnDisk() const {
    return stampOf(path_) == stamp_;
}

ProfileFile::Section* ProfileFile::findSection(QStringView name) const {
    // The transparent hash and comparison let the map be searched with a view, without building a
    // QString.
    const auto found = sectionIndex_.find(name);
    return found == sectionIndex_.end() ? nullptr : sections_[found->second].get();
}

const ProfileFile::Line* ProfileFile::findLine(QStringView section, QStringView key) const {
    const Section* found = findSection(section);
    if (!found)
        return nullptr;
    const qsizetype line = found->keys.find(key, found->lines);
    return line < 0 ? nullptr : &found->lines[size_t(line)];
}

QString ProfileFile::ReadString(QStringView section, QStringView key,
                                const QString& defaultValue) const {
    const Line* line = findLine(section, key);
    return line ? line->value : defaultValue;
}

bool ProfileFile::ReadBool(QStringView section, QStringView key, bool defaultValue) const {
    const Line* line = findLine(section, key);
    if (!line)
        return defaultValue;
    bool number = false;
    const qlonglong value = line->value.toLongLong(&number);
    // "2" and "-1" are true and "0" is false; "yes" or an empty value gives the default.
    return number ? value != 0 : defaultValue;
}

QDateTime ProfileFile::ReadDateTime(QStringView section, QStringView key,
                                    const QDateTime& defaultValue) const {
    const Line* line = findLine(section, key);
    if (!line)
        return defaultValue;
    const QDateTime value = QDateTime::fromString(line->value, stampFormat);
    return value.isValid() ? value : defaultValue;
}

QStringList ProfileFile::ReadSectionValues(QStringView section) const {
    QStringList values;
    const Section* found = findSection(section);
    if (!found)
        return values;
    for (size_t i = 0; i < found->lines.size(); ++i) {
        const Line& line = found->lines[i];
        // Only the line the key table points to is listed: a=1, b=2, A=3 gives a=1 and b=2.
        if (line.entry && !line.removed && found->keys.find(line.key, found->lines) == qsizetype(i))
            values << line.key.toString() + QLatin1Char('=') + line.value;
    }
    return values;
}

bool ProfileFile::SectionExists(QStringView section) const {
    return findSection(section) != nullptr;
}

bool ProfileFile::refuse(const QString& reason) {
    error_ = QStringLiteral("%1: %2").arg(path_, reason);
    return false;
}

// The refused forms would read back as something else: "[x" as a header, ";x" as a comment, "a=b"
// as a shorter key, and outer blanks would be trimmed away. An empty value is accepted.
bool ProfileFile::CanHold(const QString& key, const QString& value) {
    return !key.isEmpty() && !hasLineBreak(key) && !hasLineBreak(value) &&
           !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('[')) &&
           !key.startsWith(QLatin1Char(';')) && !blankAtAnEnd(key) && !blankAtAnEnd(value);
}

// A new section goes to the end of the file. Sections are held by pointer, so the reference stays
// valid when others are added.
ProfileFile::Section& ProfileFile::sectionForWriting(const QString& name) {
    if (Section* found = findSection(name))
        return *found;
    auto section = std::make_unique<Section>();
    section->name = name;
    section->hasHeader = true;
    sections_.push_back(std::move(section));
    indexSection(sections_.size() - 1);
    return *sections_.back();
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (section.isEmpty() || hasLineBreak(section) || section.contains(QLatin1Char(']')) ||
        blankAtAnEnd(section))
        return refuse(QStringLiteral("a section name cannot be \"%1\"").arg(section));
    if (!CanHold(key, value))
        return refuse(QStringLiteral("the entry \"%1\" cannot be written as one line").arg(key));
    Section& target = sectionForWriting(section);
    if (const qsizetype found = target.keys.find(key, target.lines); found >= 0) {
        Line& line = target.lines[size_t(found)];
        // An equal value is no change, so it gives Save no reason to write.
        if (line.value == value)
            return true;
        line.value = value;
        line.changed = true;
    } else {
        Line line;
        line.ownKey = key;
        line.key = line.ownKey;
        line.value = value;
        line.entry = true;
        line.changed = true;
        const size_t position = size_t(target.lastEntry + 1);
        target.lines.insert(target.lines.begin() + qsizetype(position), std::move(line));
        target.keys.addFirst(key, position, target.lines);
        target.lastEntry = qsizetype(position);
    }
    modified_ = true;
    return true;
}

bool ProfileFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ProfileFile::WriteDateTime(const QString& section, const QString& key,
                                const QDateTime& value) {
    // Fractions of a second are dropped. The empty text of an invalid date-time does not parse, so
    // ReadDateTime gives its default.
    return WriteString(section, key, value.isValid() ? value.toString(stampFormat) : QString());
}

void ProfileFile::EraseSection(QStringView section) {
    const auto found = sectionIndex_.find(section);
    if (found == sectionIndex_.end())
        return;
    const size_t position = found->second;
    // Marked and kept in place, since erasing it would shift the positions in sectionIndex_.
    sections_[position]->removed = true;
    sectionIndex_.erase(found);
    // A later section of the same name becomes the one that is read.
    for (size_t i = position + 1; i < sections_.size(); ++i)
        if (!sections_[i]->removed &&
            CaseInsensitiveEqual()(sections_[i]->name, sections_[position]->name)) {
            indexSection(i);
            break;
        }
    modified_ = true;
}

void ProfileFile::DeleteKey(QStringView section, QStringView key) {
    Section* found = findSection(section);
    if (!found)
        return;
    const qsizetype line = found->keys.find(key, found->lines);
    if (line < 0)
        return;
    const size_t position = size_t(line);
    // The key leaves the table before a later duplicate is added; addFirst would otherwise find
    // the old slot and return.
    found->keys.remove(key, found->lines);
    found->lines[position].removed = true;
    // A later line of the same key becomes the one that is read.
    for (size_t i = position + 1; i < found->lines.size(); ++i) {
        const Line& later = found->lines[i];
        if (later.entry && !later.removed && CaseInsensitiveEqual()(later.key, key)) {
            found->keys.addFirst(later.key, i, found->lines);
            break;
        }
    }
    modified_ = true;
}
