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

} // namespace

bool WriteTraceFile(const QString& path, QByteArrayView text, TraceFolder folder, QString& error) {
    const bool shared = folder == TraceFolder::Shared;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (shared ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, shared ? 0600 : 0666);
    if (fd < 0)
        return failed(path, error, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 ||
        (shared && (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()))) {
        ::close(fd);
        error = QStringLiteral("Cannot write %1: not a regular file of this user").arg(path);
        return false;
    }
    // Cutting a file to the length it has still costs a journal entry on ext4.
    const bool written = writeAll(fd, text) &&
                         (info.st_size <= text.size() || ::ftruncate(fd, off_t(text.size())) == 0);
    const int code = errno;
    if (::close(fd) != 0 || !written)
        return failed(path, error, written ? errno : code);
    return true;
}
