#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Raw deflate, the method zip entries are compressed with, and the CRC-32 zip checks them by,
// through libdeflate: one compressor and one decompressor per thread, since setting one up costs
// more than handling a small part.
namespace RawDeflate {

// data deflated (libdeflate's level 5, about the size of zlib's default level); none when it
// cannot be.
std::optional<QByteArray> compress(QByteArrayView data);

// Inflates data into out, which has the size data inflates to; false when data is damaged or
// inflates to another size.
bool inflate(QByteArrayView data, QByteArray& out);

// The CRC-32 of data, as a zip directory records it.
quint32 crc32(QByteArrayView data);

} // namespace RawDeflate
