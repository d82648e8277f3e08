#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

typedef struct zip zip_t;
typedef struct zip_source zip_source_t;

// A zip package held in memory: entries are read on demand, replaced entries are kept aside, and
// saving copies every other entry still compressed, byte for byte.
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
    const QString& path() const { return m_path; }

    // True when the package has an entry of that name.
    bool contains(const std::string& name) const;

    // The uncompressed content of an entry; throws AutomationError when missing or damaged.
    QByteArray read(const std::string& name) const;

    // Replaces (or adds) an entry with data for the next save.
    void replace(const std::string& name, QByteArray data,
                 Compression compression = Compression::Deflated);

    // Writes the package with its replacements to path, atomically.
    void save(const QString& path);

private:
    struct Replacement {
        QByteArray data;
        Compression compression;
    };

    zip_t* archive() const;
    void closeArchive() const;

    QString m_path;
    QByteArray m_bytes;
    // Opened over m_bytes when first needed; a save consumes both.
    mutable zip_t* m_zip = nullptr;
    mutable zip_source_t* m_source = nullptr;
    std::map<std::string, Replacement> m_replacements;
};
