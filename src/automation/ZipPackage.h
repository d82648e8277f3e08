#pragma once

#include "AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ZipMemorySource;
class ZipLayout;
typedef struct zip zip_t;

// A zip package held in memory: entries are read on demand, replaced entries are kept aside, and
// saving copies every other entry still compressed, byte for byte. The package owns every buffer
// libzip reads or writes; libzip sees them through callbacks and copies only. Once read and
// replaced, it can be saved with further parts from several threads at once.
class ZipPackage {
public:
    // How a replaced entry is stored.
    enum class Compression { Deflated, Stored };

    // Opens the package in bytes, read from path; throws AutomationError when it is no valid zip.
    ZipPackage(const QString& path, QByteArray bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // True when bytes start like a zip archive.
    static bool looksLikeZip(const QByteArray& bytes);

    // The file the package was read from, for messages.
    const QString& path() const { return path_; }

    // True when the package has an entry of that name.
    bool contains(const std::string& name) const;

    // The largest entry read inflated: a part that claims more is refused before inflating.
    static constexpr qsizetype maxEntrySize = qsizetype(256) << 20;

    // The uncompressed content of an entry; throws AutomationError when missing, damaged or
    // larger than maxEntrySize.
    QByteArray read(const std::string& name) const;

    // Replaces (or adds) an entry with data for every write.
    void replace(const std::string& name, QByteArray data,
                 Compression compression = Compression::Deflated);

    // Entries that one write replaces (or adds) besides the package's own replacements: name and
    // data, deflated.
    using Parts = std::vector<std::pair<std::string, QByteArray>>;

    // Writes the package with its replacements and parts beside path, under no name until the
    // result is published.
    AtomicFile::Pending write(const QString& path, const Parts& parts = {}) const;

private:
    struct Replacement {
        QByteArray data;
        Compression compression;
    };

    zip_t* archive() const;
    void closeArchive() const;
    // Writes through libzip, for archives without a layout.
    AtomicFile::Pending writeThroughArchive(const QString& path, const Parts& parts) const;

    QString path_;
    QByteArray bytes_;
    // Reads bytes_ for reading entries; outlives zip_.
    mutable std::unique_ptr<ZipMemorySource> source_;
    // Opened over source_ when first needed: at once for an archive without a layout, else only
    // to read or explain what the layout does not.
    mutable zip_t* zip_ = nullptr;
    mutable std::once_flag opened_;
    std::map<std::string, Replacement> replacements_;
    // Where the entries stand in bytes_, for saving without libzip; empty when unknown.
    std::unique_ptr<const ZipLayout> layout_;
};
