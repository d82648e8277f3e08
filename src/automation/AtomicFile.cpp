#include "AtomicFile.h"

#include "AutomationError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& path, const char* what, int error) {
    throw AutomationError(
        path, QStringLiteral("cannot save: %1: %2")
                  .arg(QLatin1StringView(what), QString::fromLocal8Bit(std::strerror(error))));
}

// Creates a new file with a unique name beside target; the process umask decides its mode.
int createTemporary(const QString& target, QByteArray& name) {
    const QFileInfo info(target);
    const QByteArray stem =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    for (;;) {
        name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

bool writeAll(int fd, QByteArrayView data) {
    const char* next = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Writes data to an unnamed file in the target's folder and links it in under path; returns false
// (leaving nothing behind) when the file system cannot do that or path already exists.
bool linkNewFile(const QString& path, QByteArrayView data) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const bool linked =
        writeAll(fd, data) && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                                       QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW) == 0;
    return ::close(fd) == 0 && linked;
}

} // namespace

void AtomicFile::write(const QString& path, QByteArrayView data) {
    const QByteArray name = QFile::encodeName(path);
    struct stat existing {};
    const bool replaces = ::stat(name.constData(), &existing) == 0;
    // A read-only file is refused, as a word processor refuses it (also for the superuser).
    if (replaces && S_ISREG(existing.st_mode) &&
        (::access(name.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
        fail(path, "the file is read-only", EACCES);
    if (!replaces && linkNewFile(path, data))
        return;
    QByteArray temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0)
        fail(path, "cannot create a file in its folder", errno);
    // The replacement keeps the replaced file's mode.
    const bool written =
        (!replaces || ::fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, data);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        fail(path, "cannot write", error);
    }
    if (std::rename(temporary.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(path, "cannot replace the file", error);
    }
}
