#include "TraceFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failed(const QString& path, QString& error, int code) {
    error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(strerror(code)));
    return false;
}

bool writeAll(int fd, QByteArrayView text) {
    const char* data = text.data();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Opens a trace file with the flags; in a shared folder never through a link, created with mode
// 0600 and only a regular file of this user. The descriptor, or -1 with the error set.
int openTraceFile(const QString& path, int flags, TraceFolder folder, struct stat& info,
                  QString& error) {
    const bool shared = folder == TraceFolder::Shared;
    const int fd =
        ::open(QFile::encodeName(path).constData(),
               flags | O_CREAT | O_CLOEXEC | (shared ? O_NOFOLLOW : 0), shared ? 0600 : 0666);
    if (fd < 0) {
        failed(path, error, errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0 ||
        (shared && (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()))) {
        ::close(fd);
        error = QStringLiteral("Cannot write %1: not a regular file of this user").arg(path);
        return -1;
    }
    return fd;
}

} // namespace

bool WriteTraceFile(const QString& path, QByteArrayView text, TraceFolder folder, QString& error) {
    struct stat info {};
    const int fd = openTraceFile(path, O_WRONLY, folder, info, error);
    if (fd < 0)
        return false;
    // Cutting a file to the length it has still costs a journal entry on ext4.
    const bool written = writeAll(fd, text) &&
                         (info.st_size <= text.size() || ::ftruncate(fd, off_t(text.size())) == 0);
    const int code = errno;
    if (::close(fd) != 0 || !written)
        return failed(path, error, written ? errno : code);
    return true;
}

bool AppendTraceFile(const QString& path, QByteArrayView text, TraceFolder folder, QString& error) {
    struct stat info {};
    const int fd = openTraceFile(path, O_WRONLY | O_APPEND, folder, info, error);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    const int code = errno;
    if (::close(fd) != 0 || !written)
        return failed(path, error, written ? errno : code);
    return true;
}
