#pragma once

#include <QByteArray>

#include <zip.h>

// A zip source over bytes in memory that libzip reads and writes only through callbacks. The
// bytes read and the archive written stay this object's: libzip never frees, reallocates or
// shares either, and writes every archive whole (it is offered no cloning of the input).
class ZipMemorySource {
public:
    // A source over input, which must stay unchanged while the source exists.
    explicit ZipMemorySource(const QByteArray& input);
    ~ZipMemorySource();
    ZipMemorySource(const ZipMemorySource&) = delete;
    ZipMemorySource& operator=(const ZipMemorySource&) = delete;

    // A new libzip source reading this object; this object must outlive it and every archive
    // opened over it. nullptr with error set when libzip cannot create one.
    zip_source_t* create(zip_error_t* error);

    // The archive committed by the last write (zip_close), handed over; empty before one.
    QByteArray takeWritten();

private:
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length,
                                zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t write(const void* data, zip_uint64_t length);

    const QByteArray& input_;
    zip_uint64_t readOffset_ = 0;
    QByteArray writing_;
    zip_uint64_t writeOffset_ = 0;
    QByteArray written_;
    zip_error_t error_;
};
