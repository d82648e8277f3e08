/*
 * Serves libzip's source commands from memory: reads come from the referenced input, writes gather
 * in writing_. The static callback hands each command to handle. A write session starts with a
 * begin command, fills writing_ through write and ends in a commit, which moves the bytes to
 * written_ for takeWritten, or in a rollback, which drops them. Reading and writing keep separate
 * offsets, so libzip can copy old entries while it writes the new archive.
 */
#include "ZipMemorySource.h"

#include "LibZip.h"

#include <algorithm>
#include <cstring>
#include <utility>

ZipMemorySource::ZipMemorySource(const QByteArray& input) : input_(input) {
    libzip().error_init(&error_);
}

ZipMemorySource::~ZipMemorySource() {
    libzip().error_fini(&error_);
}

zip_source_t* ZipMemorySource::create(zip_error_t* error) {
    return libzip().source_function_create(&ZipMemorySource::callback, this, error);
}

QByteArray ZipMemorySource::takeWritten() {
    // The exchange leaves written_ empty, so a second call returns nothing until another commit.
    return std::exchange(written_, QByteArray());
}

zip_int64_t ZipMemorySource::callback(void* self, void* data, zip_uint64_t length,
                                      zip_source_cmd_t command) {
    return static_cast<ZipMemorySource*>(self)->handle(data, length, command);
}

zip_int64_t ZipMemorySource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    const auto inputSize = zip_uint64_t(input_.size());
    switch (command) {
    case ZIP_SOURCE_OPEN:
        readOffset_ = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The inner min keeps the unsigned subtraction from wrapping. With 100 input bytes, offset
        // 90 and length 50, 10 bytes are copied; at offset 100 the count is 0, which tells libzip
        // that the data has ended.
        const zip_uint64_t count = std::min(length, inputSize - std::min(readOffset_, inputSize));
        std::memcpy(data, input_.constData() + readOffset_, count);
        readOffset_ += count;
        return zip_int64_t(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset =
            libzip().source_seek_compute_offset(readOffset_, inputSize, data, length, &error_);
        if (offset < 0)
            return -1;
        readOffset_ = zip_uint64_t(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(readOffset_);
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            libzip().error_set(&error_, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* stat = static_cast<zip_stat_t*>(data);
        libzip().stat_init(stat);
        stat->valid = ZIP_STAT_SIZE;
        stat->size = inputSize;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_BEGIN_WRITE:
        writing_.clear();
        // Room for a quarter more than the input and 4096 bytes, 14096 for an input of 8000, so
        // that a moderately larger archive needs no reallocation.
        writing_.reserve(input_.size() + input_.size() / 4 + 4096);
        writeOffset_ = 0;
        return 0;
    case ZIP_SOURCE_WRITE:
        return write(data, length);
    case ZIP_SOURCE_SEEK_WRITE: {
        const zip_int64_t offset = libzip().source_seek_compute_offset(
            writeOffset_, zip_uint64_t(writing_.size()), data, length, &error_);
        if (offset < 0)
            return -1;
        writeOffset_ = zip_uint64_t(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(writeOffset_);
    case ZIP_SOURCE_COMMIT_WRITE:
        written_ = std::exchange(writing_, QByteArray());
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        writing_.clear();
        return 0;
    case ZIP_SOURCE_REMOVE:
        written_.clear();
        return 0;
    case ZIP_SOURCE_ERROR:
        return libzip().error_to_data(&error_, data, length);
    case ZIP_SOURCE_FREE:
        // libzip is done with the source; the buffers are this object's.
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        libzip().error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_int64_t ZipMemorySource::write(const void* data, zip_uint64_t length) {
    // With 100 bytes written, 20 more at offset 40 overwrite in place, while at offset 90 they
    // grow the array to 110. Capacity at least doubles when exceeded, so that many small writes do
    // not each copy the whole array.
    const zip_uint64_t end = writeOffset_ + length;
    if (end > zip_uint64_t(writing_.size())) {
        if (end > zip_uint64_t(writing_.capacity()))
            writing_.reserve(qsizetype(std::max(end, zip_uint64_t(writing_.capacity()) * 2)));
        writing_.resize(qsizetype(end));
    }
    std::memcpy(writing_.data() + writeOffset_, data, length);
    writeOffset_ = end;
    return zip_int64_t(length);
}
