/*
 * Reads and saves zip entries by two routes: through the positions a ZipLayout found in bytes_, or
 * through libzip. The constructor tries the layout first and opens libzip at once only without
 * one; reads fall back to libzip when the layout yields nothing. Saves use the layout when it has
 * every entry to be replaced, and otherwise a separate libzip archive over the same bytes. bytes_
 * stays as it was opened: replacements are kept apart and meet the original content only in write.
 */
#include "ZipPackage.h"

#include "AtomicFile.h"
#include "AutomationError.h"
#include "LibZip.h"
#include "RawDeflate.h"
#include "ZipLayout.h"
#include "ZipMemorySource.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// An entry's data already deflated: libzip copies it as it copies unchanged entries.
struct DeflatedData {
    QByteArray compressed;
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    zip_uint64_t offset = 0;
    zip_error_t error;
};

zip_int64_t deflatedDataSource(void* userdata, void* data, zip_uint64_t length,
                               zip_source_cmd_t command) {
    auto* entry = static_cast<DeflatedData*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        entry->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Each read advances offset by at most what is left, so this subtraction cannot wrap; at
        // the end left is 0 and so is the count returned.
        const zip_uint64_t left = zip_uint64_t(entry->compressed.size()) - entry->offset;
        const zip_uint64_t count = std::min(left, length);
        std::memcpy(data, entry->compressed.constData() + entry->offset, count);
        entry->offset += count;
        return zip_int64_t(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        libzip().stat_init(stat);
        // The deflate method reported here matches the ZIP_CM_DEFLATE set in writeThroughArchive,
        // which is why libzip does not compress again. Size and CRC must come along, because they
        // describe the inflated data and libzip gets only the compressed bytes.
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_MTIME | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = entry->size;
        stat->comp_size = zip_uint64_t(entry->compressed.size());
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->crc = entry->crc;
        stat->mtime = std::time(nullptr);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return libzip().error_to_data(&entry->error, data, length);
    case ZIP_SOURCE_FREE:
        // libzip sends this command last, when it drops the source, so an entry released by
        // deflatedSource is deleted here.
        libzip().error_fini(&entry->error);
        delete entry;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return libzip().source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                   ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                   ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        libzip().error_set(&entry->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// A source of data deflated here, or nullptr when compression fails.
zip_source_t* deflatedSource(zip_t* archive, const QByteArray& data) {
    auto entry = std::make_unique<DeflatedData>();
    std::optional<QByteArray> compressed = RawDeflate::compress(data);
    if (!compressed)
        return nullptr;
    entry->compressed = *std::move(compressed);
    entry->size = zip_uint64_t(data.size());
    entry->crc = RawDeflate::crc32(data);
    libzip().error_init(&entry->error);
    zip_source_t* source = libzip().source_function(archive, deflatedDataSource, entry.get());
    // A created source owns the entry and deletes it on ZIP_SOURCE_FREE, so the unique_ptr must
    // let go. Without a source the entry is still owned here, and its error has to be finished
    // before the entry is deleted.
    if (source)
        entry.release();
    else
        libzip().error_fini(&entry->error);
    return source;
}

QString zipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(libzip().error_strerror(error));
}

// Keeps the error usable until openArchive has built its message from it, and finishes it on every
// way out, the throws included.
struct ZipErrorGuard {
    zip_error_t error;
    ZipErrorGuard() { libzip().error_init(&error); }
    ~ZipErrorGuard() { libzip().error_fini(&error); }
};

struct FileCloser {
    void operator()(zip_file_t* file) const { libzip().fclose(file); }
};

// Opens a writable archive over source; libzip owns the zip_source_t, never the bytes behind it.
zip_t* openArchive(const QString& path, ZipMemorySource& source) {
    ZipErrorGuard guard;
    zip_source_t* zipSource = source.create(&guard.error);
    if (!zipSource)
        throw AutomationError(path,
                              QStringLiteral("cannot open: %1").arg(zipErrorText(&guard.error)));
    zip_t* archive = libzip().open_from_source(zipSource, 0, &guard.error);
    if (!archive) {
        // A failed open leaves the source with the caller. After a successful one the archive owns
        // it, and freeing it here would free it twice.
        libzip().source_free(zipSource);
        throw AutomationError(path, QStringLiteral("cannot open: damaged zip package (%1)")
                                        .arg(zipErrorText(&guard.error)));
    }
    return archive;
}

} // namespace

ZipPackage::ZipPackage(const QString& path, QByteArray bytes)
    : path_(path), bytes_(std::move(bytes)) {
    // The layout holds views into bytes_, so bytes_ must not be modified from here on. Without a
    // layout libzip opens the archive now, so that an invalid package throws here and not at the
    // first read.
    if (std::optional<ZipLayout> layout = ZipLayout::read(bytes_))
        layout_ = std::make_unique<const ZipLayout>(std::move(*layout));
    else
        archive();
}

// The archive goes before the members do, because discarding it still calls back into source_.
ZipPackage::~ZipPackage() {
    closeArchive();
}

zip_t* ZipPackage::archive() const {
    // Concurrent first calls open the archive only once. If openArchive throws, the flag stays
    // unset and the next call tries again.
    std::call_once(opened_, [this] {
        source_ = std::make_unique<ZipMemorySource>(bytes_);
        zip_ = openArchive(path_, *source_);
    });
    return zip_;
}

void ZipPackage::closeArchive() const {
    if (zip_)
        libzip().discard(zip_);
    zip_ = nullptr;
}

bool ZipPackage::looksLikeZip(const QByteArray& bytes) {
    // An archive with entries normally starts with a local file header (PK 3 4); one without
    // entries starts with its end record (PK 5 6).
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

bool ZipPackage::contains(const std::string& name) const {
    return layout_ ? layout_->contains(name)
                   : libzip().name_locate(archive(), name.c_str(), 0) >= 0;
}

QByteArray ZipPackage::read(const std::string& name) const {
    // libzip reads what the layout does not, and tells what is wrong with a damaged entry.
    if (layout_) {
        if (std::optional<QByteArray> content = layout_->read(name, maxEntrySize))
            return *std::move(content);
    }
    const QString part = QString::fromStdString(name);
    zip_t* zip = archive();
    const zip_int64_t index = libzip().name_locate(zip, name.c_str(), 0);
    if (index < 0)
        throw AutomationError(path_, QStringLiteral("cannot open: missing part %1").arg(part));
    zip_stat_t stat;
    if (libzip().stat_index(zip, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        throw AutomationError(path_, QStringLiteral("cannot open: damaged part %1 (%2)")
                                         .arg(part, zipErrorText(libzip().get_error(zip))));
    // Checked before the buffer is allocated. The limit is 256 << 20 = 268435456 bytes: an entry
    // of exactly that size passes, one byte more is refused, and shifting back by 20 gives the 256
    // in the message.
    if (stat.size > zip_uint64_t(maxEntrySize))
        throw AutomationError(path_, QStringLiteral("cannot open: part %1 inflates to %2 bytes, "
                                                    "more than the %3 MiB a part may hold")
                                         .arg(part)
                                         .arg(stat.size)
                                         .arg(maxEntrySize >> 20));
    std::unique_ptr<zip_file_t, FileCloser> file(libzip().fopen_index(zip, zip_uint64_t(index), 0));
    if (!file)
        throw AutomationError(path_, QStringLiteral("cannot open: damaged part %1 (%2)")
                                         .arg(part, zipErrorText(libzip().get_error(zip))));
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    // The extra read must return 0: 1 would mean that the entry holds more than its stated size,
    // -1 that its data or CRC is wrong.
    char probe;
    // Reading past the end makes libzip check the CRC.
    if (libzip().fread(file.get(), data.data(), stat.size) != zip_int64_t(stat.size) ||
        libzip().fread(file.get(), &probe, 1) != 0)
        throw AutomationError(path_,
                              QStringLiteral("cannot open: damaged part %1 (%2)")
                                  .arg(part, zipErrorText(libzip().file_get_error(file.get()))));
    return data;
}

void ZipPackage::replace(const std::string& name, QByteArray data, Compression compression) {
    replacements_[name] = Replacement{std::move(data), compression};
}

AtomicFile::Pending ZipPackage::write(const QString& path, const Parts& parts) const {
    if (replacements_.empty() && parts.empty())
        return AtomicFile::Pending(path, bytes_);
    // Entries are replaced in place: one the archive lacks is added through libzip.
    const auto known = [this](const std::string& name) { return layout_->contains(name); };
    // layout_ is tested first because known dereferences it. A single name the layout lacks sends
    // the whole save through libzip.
    if (layout_ &&
        std::all_of(replacements_.begin(), replacements_.end(),
                    [&](const auto& replacement) { return known(replacement.first); }) &&
        std::all_of(parts.begin(), parts.end(),
                    [&](const auto& part) { return known(part.first); })) {
        std::map<std::string, ZipLayout::Replacement> contents;
        const auto add = [&](const std::string& name, const QByteArray& data, bool stored) {
            ZipLayout::Replacement& content = contents[name];
            // Size and CRC describe the uncompressed data, as zip records require, even when the
            // entry is deflated.
            content.size = data.size();
            content.crc = RawDeflate::crc32(data);
            content.deflated = !stored;
            if (stored)
                content.data = data;
            else if (std::optional<QByteArray> compressed = RawDeflate::compress(data))
                content.data = *std::move(compressed);
            else
                throw AutomationError(path, QStringLiteral("cannot save: cannot compress %1")
                                                .arg(QString::fromStdString(name)));
        };
        for (const auto& [name, replacement] : replacements_)
            add(name, replacement.data, replacement.compression == Compression::Stored);
        // Parts come after the package's own replacements, so a part wins over a replacement of
        // the same name: contents[name] is then the same record and add sets all its fields anew,
        // turning a Stored entry into a deflated one.
        for (const auto& [name, data] : parts)
            add(name, data, false);
        // An empty result means that nothing was written because zip64 would be needed, so libzip
        // can still take over below.
        if (std::optional<AtomicFile::Pending> written = layout_->write(path, contents))
            return std::move(*written);
    }
    return writeThroughArchive(path, parts);
}

AtomicFile::Pending ZipPackage::writeThroughArchive(const QString& path, const Parts& parts) const {
    // Each save writes through an archive of its own over bytes_.
    ZipMemorySource source(bytes_);
    zip_t* archive = openArchive(path_, source);
    // reason is already a string of its own when the discard destroys the archive whose error it
    // describes. Discarding before the throw also frees the sources added so far, while source and
    // the entries' data still exist.
    const auto failWith = [&](const QString& reason) {
        libzip().discard(archive);
        throw AutomationError(path, QStringLiteral("cannot save: %1").arg(reason));
    };
    const auto add = [&](const std::string& name, const QByteArray& data, bool stored) {
        // data stays where it is until the archive is closed.
        zip_source_t* entry =
            stored ? libzip().source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0)
                   : deflatedSource(archive, data);
        if (!entry)
            failWith(QStringLiteral("cannot compress %1").arg(QString::fromStdString(name)));
        const zip_int64_t index =
            libzip().file_add(archive, name.c_str(), entry, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Only a successful file_add hands the source to the archive; from then on the discard
            // in failWith frees it.
            libzip().source_free(entry);
            failWith(zipErrorText(libzip().get_error(archive)));
        }
        if (libzip().set_file_compression(archive, zip_uint64_t(index),
                                          stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0)
            failWith(zipErrorText(libzip().get_error(archive)));
    };
    for (const auto& [name, replacement] : replacements_)
        add(name, replacement.data, replacement.compression == Compression::Stored);
    for (const auto& [name, data] : parts)
        add(name, data, false);
    // The entries' data is read and the new archive committed to source only here. A failed close
    // leaves the archive open, so failWith can still read its error and discard it; a successful
    // one frees it.
    if (libzip().close(archive) != 0)
        failWith(zipErrorText(libzip().get_error(archive)));
    const QByteArray written = source.takeWritten();
    // The test needs the finished bytes, so it follows the close, yet comes before anything is
    // written beside path.
    if (ZipLayout::endsInZip64Locator(written))
        throw AutomationError(path, ZipLayout::unsavableText());
    return AtomicFile::Pending(path, written);
}
