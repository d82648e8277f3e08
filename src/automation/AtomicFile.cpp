/*
 * Writes the whole content to a file in the target's folder first and gives it the target's name
 * only in publish(), by a link or a rename, so that name never shows half-written content. The
 * constructor records whether a file stood at the path and with which mode, and publish() acts on
 * that record. Two kinds of file run through all the methods: an unnamed one held open in fd_, and
 * a named one in temporary_ whose descriptor is closed once written.
 */
#include "AtomicFile.h"

#include "AutomationError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>

namespace {

// Takes the error number as an argument because clean-up calls made before it, such as close or
// unlink, may change errno.
[[noreturn]] void fail(const QString& path, const char* what, int error) {
    throw AutomationError(
        path, QStringLiteral("cannot save: %1: %2")
                  .arg(QLatin1StringView(what), QString::fromLocal8Bit(std::strerror(error))));
}

// A new name beside target, hidden, that make(name) creates; make returns false with errno set.
template <typename Make> bool makeTemporary(const QString& target, QByteArray& name, Make make) {
    const QFileInfo info(target);
    const QByteArray stem =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    // Only a name clash is retried, with a fresh random suffix; any other errno ends the loop, so
    // make must leave errno as its failing call set it. For /d/a.odt the names tried look like
    // /d/.a.odt.<random, base 36>.
    for (;;) {
        name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        if (make(name))
            return true;
        if (errno != EEXIST)
            return false;
    }
}

bool writeAll(int fd, const std::vector<QByteArrayView>& pieces) {
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const QByteArrayView piece : pieces) {
        // Empty pieces are dropped: a writev of nothing but empty ones returns 0, which the loop
        // below takes for a failure.
        if (!piece.isEmpty())
            left.push_back(iovec{const_cast<char*>(piece.data()), size_t(piece.size())});
    }
    size_t next = 0;
    while (next < left.size()) {
        const ssize_t written =
            ::writev(fd, left.data() + next, int(std::min<size_t>(left.size() - next, IOV_MAX)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // Skips what was written, a piece written in part included.
        size_t done = size_t(written);
        // With pieces of 4, 6 and 5 bytes and 7 written, the first is skipped, done drops to 3,
        // and the second continues at its byte 3 with 3 left.
        while (next < left.size() && done >= left[next].iov_len)
            done -= left[next++].iov_len;
        if (next < left.size()) {
            left[next].iov_base = static_cast<char*>(left[next].iov_base) + done;
            left[next].iov_len -= done;
        }
    }
    return true;
}

// The file at name when there is one; a read-only file is refused, as a word processor refuses
// it (also for the superuser).
bool existing(const QString& path, const QByteArray& name, struct stat& status) {
    // Any stat failure counts as no file, a missing folder included; that one surfaces when the
    // temporary file cannot be created there.
    if (::stat(name.constData(), &status) != 0)
        return false;
    if (S_ISREG(status.st_mode) &&
        (::access(name.constData(), W_OK) != 0 || (status.st_mode & 0222) == 0))
        fail(path, "the file is read-only", EACCES);
    return true;
}

bool linkUnnamed(int fd, const QByteArray& name) {
    // Linked by its descriptor where the process may (that takes CAP_DAC_READ_SEARCH; without it
    // the call fails with ENOENT), sparing the lookup through /proc.
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT)
            return false;
        // Remembered for the whole process. Relaxed order is enough: a thread that still sees the
        // old value merely makes one more failing call.
        byDescriptor.store(false, std::memory_order_relaxed);
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // The /proc entry is a symbolic link, so without AT_SYMLINK_FOLLOW the link itself would be
    // the source instead of the open file. Like the call above, this never replaces a file at name
    // but fails with EEXIST.
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

AtomicFile::Pending::Pending(const QString& path, QByteArrayView data)
    : Pending(path, std::vector<QByteArrayView>{data}) {}

AtomicFile::Pending::Pending(const QString& path, const std::vector<QByteArrayView>& pieces)
    : path_(path) {
    struct stat status {};
    // Comes before anything is created, so a read-only target is refused with nothing to clean up.
    replaces_ = existing(path, QFile::encodeName(path), status);
    replacedMode_ = status.st_mode;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // Opened for reading too, because read() goes through this same descriptor. Where this fails,
    // a named file is tried next.
    fd_ = ::open(folder.constData(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
    // For a named file only this local holds the descriptor; fd_ stays -1, which is how the other
    // methods tell the two kinds apart.
    int fd = fd_;
    if (fd < 0 && !makeTemporary(path, temporary_, [&fd](const QByteArray& name) {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd >= 0;
        })) {
        temporary_.clear();
        fail(path, "cannot create a file in its folder", errno);
    }
    bool written = writeAll(fd, pieces);
    int error = errno;
    // Closing can report a delayed write error. It counts only when writing succeeded, so that an
    // earlier error is not overwritten.
    if (fd_ < 0 && ::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        // The destructor does not run for an object whose constructor throws, so the file has to
        // be cleaned up here.
        discard();
        fail(path, "cannot write", error);
    }
}

AtomicFile::Pending::~Pending() {
    discard();
}

void AtomicFile::Pending::discard() {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!published_ && !temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

// Leaves other without descriptor or temporary name, so that its destructor closes and removes
// nothing.
AtomicFile::Pending::Pending(Pending&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)),
      temporary_(std::exchange(other.temporary_, QByteArray())), replaces_(other.replaces_),
      replacedMode_(other.replacedMode_), published_(other.published_) {}

AtomicFile::Pending& AtomicFile::Pending::operator=(Pending&& other) noexcept {
    discard();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    temporary_ = std::exchange(other.temporary_, QByteArray());
    replaces_ = other.replaces_;
    replacedMode_ = other.replacedMode_;
    published_ = other.published_;
    return *this;
}

// Where no file stood at path, an unnamed file is linked straight to the name. If that link fails,
// say because a file has appeared meanwhile, the path is looked at again and the rename route
// below is taken.
void AtomicFile::Pending::publish() {
    const QByteArray name = QFile::encodeName(path_);
    // The file found at path when this one was written is replaced; where there was none, one
    // that has come since is looked at as then.
    bool replaces = replaces_;
    mode_t mode = replacedMode_;
    if (!replaces) {
        if (fd_ >= 0 && linkUnnamed(fd_, name)) {
            published_ = true;
            return;
        }
        struct stat status {};
        replaces = existing(path_, name, status);
        mode = status.st_mode;
    }
    // The replacement keeps the replaced file's mode.
    if (replaces && (fd_ >= 0 ? ::fchmod(fd_, mode & 07777)
                              : ::chmod(temporary_.constData(), mode & 07777)) != 0)
        fail(path_, "cannot replace the file", errno);
    // A rename needs a source name, so the unnamed file first gets a hidden one beside the target.
    if (fd_ >= 0 && !makeTemporary(path_, temporary_, [this](const QByteArray& next) {
            return linkUnnamed(fd_, next);
        })) {
        temporary_.clear();
        fail(path_, "cannot create a file in its folder", errno);
    }
    if (std::rename(temporary_.constData(), name.constData()) != 0) {
        const int error = errno;
        // Takes the hidden name away again; the content stays open in fd_. A named file keeps its
        // name in temporary_, for discard() to remove.
        if (fd_ >= 0) {
            ::unlink(temporary_.constData());
            temporary_.clear();
        }
        fail(path_, "cannot replace the file", error);
    }
    // From here on discard() must not unlink temporary_, which still holds the name that was
    // renamed away.
    published_ = true;
}

QByteArray AtomicFile::Pending::read() const {
    const int fd = fd_ >= 0 ? fd_ : ::open(temporary_.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    QByteArray content;
    bool complete = fd >= 0 && ::fstat(fd, &status) == 0;
    if (complete) {
        content.resize(qsizetype(status.st_size));
        for (qsizetype done = 0; complete && done < content.size();) {
            const ssize_t got =
                ::pread(fd, content.data() + done, size_t(content.size() - done), off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            // Reaching the end before the size fstat gave counts as a failure, so a shortened
            // result is never returned.
            complete = got > 0;
            done += complete ? got : 0;
        }
    }
    const int error = errno;
    if (fd >= 0 && fd != fd_)
        ::close(fd);
    if (!complete)
        fail(path_, "cannot read the file back", error);
    return content;
}

// The temporary Pending is destroyed even when publish() throws, which removes the unpublished
// file.
void AtomicFile::write(const QString& path, QByteArrayView data) {
    Pending(path, data).publish();
}

void AtomicFile::write(const QString& path, const std::vector<QByteArrayView>& pieces) {
    Pending(path, pieces).publish();
}
