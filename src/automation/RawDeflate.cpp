#include "RawDeflate.h"

#include "ThreadSpare.h"

#include <libdeflate.h>

#include <memory>

namespace {

// libdeflate's level 5: word processors' parts come out within half a percent of zlib's default
// level in two thirds of its time; its level 6 is slower than zlib's on long repetitive parts.
constexpr int compressionLevel = 5;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// This thread's compressor; nullptr when it cannot be allocated.
libdeflate_compressor* compressor() {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(compressionLevel));
    return compressor.get();
}

// This thread's decompressor; nullptr when it cannot be allocated.
libdeflate_decompressor* decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

} // namespace

std::optional<QByteArray> RawDeflate::compress(QByteArrayView data) {
    libdeflate_compressor* stream = compressor();
    if (!stream)
        return std::nullopt;
    const qsizetype bound =
        qsizetype(libdeflate_deflate_compress_bound(stream, size_t(data.size())));
    ThreadSpare<QByteArray> compressed;
    compressed->resize(bound);
    const size_t size = libdeflate_deflate_compress(stream, data.data(), size_t(data.size()),
                                                    compressed->data(), size_t(bound));
    if (size == 0)
        return std::nullopt;
    compressed->resize(qsizetype(size));
    return *compressed;
}

bool RawDeflate::inflate(QByteArrayView data, QByteArray& out) {
    libdeflate_decompressor* stream = decompressor();
    return stream &&
           libdeflate_deflate_decompress(stream, data.data(), size_t(data.size()), out.data(),
                                         size_t(out.size()), nullptr) == LIBDEFLATE_SUCCESS;
}

quint32 RawDeflate::crc32(QByteArrayView data) {
    return libdeflate_crc32(0, data.data(), size_t(data.size()));
}
