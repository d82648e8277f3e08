#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// Replacing a file as a whole, so that readers see the old or the new content, never a part.
namespace AtomicFile {

// A file written whole under no name in its target's folder (a hidden temporary name where the
// file system offers no unnamed files), which takes the target's name when published. One never
// published leaves nothing behind; the unnamed kind not even when the process is killed.
class Pending {
public:
    // Writes data beside path; throws AutomationError about path (missing folder, no permission,
    // a read-only file at path, full disk), leaving nothing behind.
    Pending(const QString& path, QByteArrayView data);
    // Writes pieces, one after another, as Pending(path, data) writes data.
    Pending(const QString& path, const std::vector<QByteArrayView>& pieces);
    ~Pending();
    Pending(Pending&& other) noexcept;
    Pending& operator=(Pending&& other) noexcept;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    // The name the file takes.
    const QString& path() const { return path_; }

    // What was written; throws AutomationError about path when it cannot be read back.
    QByteArray read() const;

    // Gives the file its name, replacing the file there when it was written, whose mode it takes
    // (a file come since is replaced the same way, a read-only one refused). Throws
    // AutomationError about path; the file then stays unpublished.
    void publish();

private:
    // Closes the file, removing it unless published.
    void discard();

    QString path_;
    int fd_ = -1;          // the unnamed file, or -1
    QByteArray temporary_; // the named temporary file where no unnamed one could be made
    bool replaces_ = false; // a file stood at path when this one was written
    unsigned replacedMode_ = 0; // and its mode
    bool published_ = false;
};

// Writes data to a temporary file beside path and renames it over path, with the mode of the file
// it replaces; on failure (missing folder, no permission, a read-only file, full disk) throws
// AutomationError about path and leaves no file behind.
void write(const QString& path, QByteArrayView data);

// Writes pieces, one after another, as write(path, data) writes data.
void write(const QString& path, const std::vector<QByteArrayView>& pieces);

} // namespace AtomicFile
