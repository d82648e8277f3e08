/*
 * Indexes a zip archive and builds a new one in which entries without a replacement are copied
 * byte for byte, still compressed. The static read walks the central directory and records where
 * each entry's parts lie; the member read unpacks one entry from that, and write joins old
 * entries, replacements and a new directory. The index points into the archive instead of copying
 * it, so those bytes must outlive the layout. Encrypted, multi-disk and zip64 archives give no
 * layout.
 */
#include "ZipLayout.h"

#include "AtomicFile.h"
#include "AutomationError.h"
#include "RawDeflate.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr quint32 localSignature = 0x04034b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
constexpr quint32 zip64LocatorSignature = 0x07064b50;
constexpr quint32 descriptorSignature = 0x08074b50;
// The fixed parts of the three records; names, extra fields and comments of varying length follow
// them.
constexpr qsizetype localHeaderSize = 30;
constexpr qsizetype centralHeaderSize = 46;
constexpr qsizetype endSize = 22;
constexpr quint16 encryptedFlag = 0x0001;
constexpr quint16 descriptorFlag = 0x0008;
constexpr quint16 utf8Flag = 0x0800;

// These helpers do not check bounds, so callers first make sure the field lies inside bytes.
quint16 read16(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

quint32 read32(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

void put16(QByteArray& bytes, qsizetype at, quint16 value) {
    qToLittleEndian(value, bytes.data() + at);
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

// The offset of the end of central directory record, or -1.
qsizetype findEnd(QByteArrayView archive) {
    // A comment of up to 0xFFFF bytes may follow the record, hence the search backwards. An
    // archive shorter than the record makes last negative and skips the loop.
    const qsizetype last = archive.size() - endSize;
    for (qsizetype at = last; at >= 0 && at >= last - 0xFFFF; --at) {
        // The comment length must lead exactly to the end, which sorts out chance signatures. With
        // 1000 bytes and a 10-byte comment the record is at 968, as 968 + 22 + 10 = 1000.
        if (read32(archive, at) == endSignature &&
            at + endSize + read16(archive, at + 20) == archive.size())
            return at;
    }
    return -1;
}

} // namespace

bool ZipLayout::endsInZip64Locator(QByteArrayView archive) {
    // A zip64 locator takes 20 bytes and stands directly before the end record.
    const qsizetype end = findEnd(archive);
    return end >= 20 && read32(archive, end - 20) == zip64LocatorSignature;
}

QString ZipLayout::unsavableText() {
    return QStringLiteral("cannot save: the names of the package's parts end its directory in "
                          "bytes that zip readers take for a zip64 record");
}

std::optional<ZipLayout> ZipLayout::read(QByteArrayView archive) {
    const qsizetype end = findEnd(archive);
    if (end < 0 || endsInZip64Locator(archive) ||
        read16(archive, end + 4) != 0 || read16(archive, end + 6) != 0 ||
        read16(archive, end + 8) != read16(archive, end + 10))
        return std::nullopt;
    const qsizetype count = read16(archive, end + 10);
    const qsizetype directorySize = read32(archive, end + 12);
    const qsizetype directory = read32(archive, end + 16);
    // 0xFFFF is the zip64 mark for a count kept elsewhere. The sum cannot overflow where qsizetype
    // has 64 bits, as both values come from 32-bit fields.
    if (count == 0xFFFF || directory + directorySize > end)
        return std::nullopt;
    ZipLayout layout;
    layout.comment_ = archive.sliced(end + endSize);
    qsizetype at = directory;
    for (qsizetype i = 0; i < count; ++i) {
        // The fixed part must fit before its fields are read; the full record is checked once its
        // lengths are known.
        if (at + centralHeaderSize > directory + directorySize ||
            read32(archive, at) != centralSignature)
            return std::nullopt;
        const quint16 flags = read16(archive, at + 8);
        const qsizetype compressedSize = read32(archive, at + 20);
        const qsizetype nameSize = read16(archive, at + 28);
        // A record for "content.xml" without extra field or comment takes 46 + 11 = 57 bytes.
        const qsizetype recordSize =
            centralHeaderSize + nameSize + read16(archive, at + 30) + read16(archive, at + 32);
        const qsizetype local = read32(archive, at + 42);
        // The order matters: the local header's range is checked before its signature is read. A
        // size of 0xFFFFFFFF means that the real one is in a zip64 field.
        if ((flags & encryptedFlag) || at + recordSize > directory + directorySize ||
            compressedSize == 0xFFFFFFFF || read32(archive, at + 24) == 0xFFFFFFFF ||
            local + localHeaderSize > directory || read32(archive, local) != localSignature)
            return std::nullopt;
        // The local header's own lengths are used, since its extra field may differ in size from
        // the central one.
        const qsizetype data =
            local + localHeaderSize + read16(archive, local + 26) + read16(archive, local + 28);
        qsizetype localEnd = data + compressedSize;
        // A descriptor behind the data holds the CRC and two sizes, 12 bytes, or 16 with its
        // optional signature. It belongs to the local part so that a copied entry stays complete.
        if (flags & descriptorFlag) {
            const bool signed_ =
                localEnd + 4 <= directory && read32(archive, localEnd) == descriptorSignature;
            localEnd += signed_ ? 16 : 12;
        }
        if (localEnd > directory)
            return std::nullopt;
        layout.entries_.push_back(
            Entry{std::string(archive.data() + at + centralHeaderSize, size_t(nameSize)),
                  archive.sliced(at, recordSize), archive.sliced(local, localEnd - local),
                  archive.sliced(data, compressedSize)});
        at += recordSize;
    }
    return layout;
}

bool ZipLayout::contains(const std::string& name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name)
            return true;
    }
    return false;
}

std::optional<QByteArray> ZipLayout::read(const std::string& name, qsizetype limit) const {
    for (const Entry& entry : entries_) {
        if (entry.name != name)
            continue;
        const quint16 method = read16(entry.central, 10);
        const qsizetype size = read32(entry.central, 24);
        // The directory's size is checked against limit before any memory is taken for it. Only
        // stored (0) and deflated (8) entries can be read.
        if (size > limit || (method != 0 && method != 8) ||
            (method == 0 && size != entry.data.size()))
            return std::nullopt;
        // inflate needs the buffer at its final size. An empty entry skips inflating but still has
        // its CRC checked.
        QByteArray content(size, Qt::Uninitialized);
        if (method == 0)
            std::copy(entry.data.begin(), entry.data.end(), content.begin());
        else if (size > 0 && !RawDeflate::inflate(entry.data, content))
            return std::nullopt;
        if (RawDeflate::crc32(content) != read32(entry.central, 16))
            return std::nullopt;
        return content;
    }
    return std::nullopt;
}

std::optional<AtomicFile::Pending>
ZipLayout::write(const QString& path,
                 const std::map<std::string, Replacement>& replacements) const {
    // The headers written anew live here; the pieces point into it and into the archive.
    std::vector<QByteArray> headers;
    headers.reserve(2 * replacements.size() + entries_.size() + 1);
    std::vector<QByteArrayView> pieces;
    pieces.reserve(3 * entries_.size() + 2);
    std::vector<QByteArray> central;
    central.reserve(entries_.size());
    qint64 offset = 0;
    for (const Entry& entry : entries_) {
        QByteArray& record = central.emplace_back(entry.central.toByteArray());
        // Entries before this one may have changed size, so even a copied entry needs its new
        // position.
        put32(record, 42, quint32(offset));
        const auto replaced = replacements.find(entry.name);
        if (replaced == replacements.end()) {
            pieces.push_back(entry.local);
            offset += entry.local.size();
            continue;
        }
        const Replacement& content = replaced->second;
        // Only the flag for UTF-8 names is kept. The descriptor flag must go, because the sizes
        // now stand in the local header and nothing follows the data.
        const quint16 flags = read16(entry.central, 8) & utf8Flag;
        const quint16 method = content.deflated ? 8 : 0;
        put16(record, 6, 20);
        put16(record, 8, flags);
        put16(record, 10, method);
        put32(record, 16, content.crc);
        put32(record, 20, quint32(content.data.size()));
        put32(record, 24, quint32(content.size));
        // The zero fill leaves the extra field length at 0, so only the name follows the fixed
        // part.
        QByteArray& local = headers.emplace_back(localHeaderSize, '\0');
        put32(local, 0, localSignature);
        put16(local, 4, 20);
        put16(local, 6, flags);
        put16(local, 8, method);
        put32(local, 10, read32(entry.central, 12)); // time and date
        put32(local, 14, content.crc);
        put32(local, 18, quint32(content.data.size()));
        put32(local, 22, quint32(content.size));
        put16(local, 26, quint16(entry.name.size()));
        local.append(entry.name.data(), qsizetype(entry.name.size()));
        // Taken after the name is appended, since appending may move the bytes a view points to.
        pieces.push_back(local);
        pieces.push_back(content.data);
        // With offset at 500, a replacement named "content.xml" with 100 bytes of data adds 41 +
        // 100, so the next entry starts at 641.
        offset += local.size() + content.data.size();
    }
    const qint64 directory = offset;
    // The directory follows the last entry, and its records get no further changes once viewed
    // here.
    for (const QByteArray& record : central) {
        pieces.push_back(record);
        offset += record.size();
    }
    // The last central record holds the 20 bytes a reader takes for a zip64 locator.
    if (!central.empty() &&
        read32(central.back(), central.back().size() - 20) == zip64LocatorSignature)
        throw AutomationError(path, unsavableText());
    // The disk numbers stay 0, as read requires of a single-disk archive.
    QByteArray& end = headers.emplace_back(endSize, '\0');
    put32(end, 0, endSignature);
    put16(end, 8, quint16(entries_.size()));
    put16(end, 10, quint16(entries_.size()));
    put32(end, 12, quint32(offset - directory));
    put32(end, 16, quint32(directory));
    put16(end, 20, quint16(comment_.size()));
    pieces.push_back(end);
    pieces.push_back(comment_);
    // offset counts in 64 bits and includes all data and the directory, so it shows when a
    // position or compressed size was cut to fit its 32-bit field. Such an archive is given up
    // before AtomicFile gets it.
    if (offset > 0xFFFFFFFF)
        return std::nullopt;
    return AtomicFile::Pending(path, pieces);
}
