#pragma once

#include "AtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Where the entries of a zip archive stand in its bytes, read from the central directory, so
// that a copy of the archive with some entries replaced can be written straight to a file, every
// other entry copied as stored. Archives beyond what this covers (zip64, several disks, encrypted
// entries) have no layout.
class ZipLayout {
public:
    // An entry's new content: deflated (data, its size and CRC) or stored (data).
    struct Replacement {
        QByteArray data;
        qint64 size = 0;
        quint32 crc = 0;
        bool deflated = true;
    };

    // The layout of archive, which must stay unchanged while the layout is used; empty when the
    // archive is not one this covers.
    static std::optional<ZipLayout> read(QByteArrayView archive);
    // Whether zip readers take the bytes before the archive's end record for a zip64 locator
    // (a part's name can end in anything), and so refuse the archive as inconsistent.
    static bool endsInZip64Locator(QByteArrayView archive);
    // Why such an archive is not saved.
    static QString unsavableText();

    // True when the archive has an entry of that name.
    bool contains(const std::string& name) const;

    // The content of the entry called name, inflated and checked against its size and CRC; empty
    // when there is no such entry, it holds more than limit bytes, it is compressed in another way
    // or it is damaged.
    std::optional<QByteArray> read(const std::string& name, qsizetype limit) const;

    // Writes the archive with replacements (each of an entry it has) beside path, under no name
    // until published; throws AutomationError about path. Empty, having written nothing, when the
    // result would need zip64.
    std::optional<AtomicFile::Pending>
    write(const QString& path, const std::map<std::string, Replacement>& replacements) const;

private:
    struct Entry {
        std::string name;
        QByteArrayView central; // its central directory record
        QByteArrayView local;   // local header, data and data descriptor
        QByteArrayView data;    // as stored
    };

    std::vector<Entry> entries_;
    QByteArrayView comment_;
};
