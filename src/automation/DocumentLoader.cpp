/*
 * Turns a path into an editable document in two steps: readPackage() delivers zip bytes,
 * converting a legacy file through LibreOffice first, and loadPackage() picks the engine by the
 * entries inside the zip. Both decide by content, so a wrong file extension does not matter.
 * Failures are thrown as AutomationError about the path the caller gave, even when a converted
 * copy was being read.
 */
#include "DocumentLoader.h"

#include "AutomationError.h"
#include "AutomationLog.h"
#include "OdtDocument.h"
#include "OfficeConverter.h"
#include "OoxmlDocument.h"
#include "ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file of this type is no template.
QString notARegularFile(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("cannot open: is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("cannot open: is a named pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("cannot open: is a socket, not a file");
    return QStringLiteral("cannot open: is a device, not a file");
}

QByteArray readFile(const QString& path) {
    const auto fail = [&path](int error) {
        throw AutomationError(
            path,
            QStringLiteral("cannot open: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
    };
    // Non-blocking, so that a named pipe without a writer is refused instead of waited for.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw AutomationError(path, notARegularFile(status.st_mode));
    }
    // The size is the one at opening: bytes added later are not read, and if the file has shrunk
    // the loop stops at its end and the final resize cuts off the uninitialised rest.
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        done += got;
    }
    ::close(fd);
    if (error != 0)
        fail(error);
    bytes.resize(done);
    return bytes;
}

// Word 97-2003 and other compound files, and RTF: what LibreOffice is asked to convert.
bool isLegacyWordProcessorFile(const QByteArray& bytes) {
    return bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || bytes.startsWith("{\\rtf");
}

// The Office Open XML package LibreOffice converts the file at path to.
QByteArray convertedPackage(const QString& path) {
    // Asked before a folder is made or a program started, so that a missing LibreOffice gets a
    // message of its own.
    if (!OfficeConverter::available())
        throw AutomationError(path, QStringLiteral("cannot open: not a word-processing document "
                                                   "that can be read without LibreOffice"));
    // Removed with its contents when this function ends, by return or by throw, so the converted
    // file is read into memory before that.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/sorvi-convert-XXXXXX"));
    if (!folder.isValid())
        throw AutomationError(path, QStringLiteral("cannot open: %1").arg(folder.errorString()));
    try {
        const QString converted =
            OfficeConverter::convert(path, QStringLiteral("docx"), folder.path());
        qCDebug(lcAutomation) << "opened" << path << "through LibreOffice";
        return readFile(converted);
    } catch (const AutomationError& error) {
        // An error from readFile names the converted file in the temporary folder, which means
        // nothing to the caller; only its reason is kept and path is named instead.
        throw AutomationError(path, QStringLiteral("cannot open: %1").arg(error.reason()));
    }
}

} // namespace

QByteArray DocumentLoader::readPackage(const QString& path) {
    QByteArray bytes = readFile(path);
    // A zip is returned as it is, whatever it holds; loadPackage() judges its entries.
    if (ZipPackage::looksLikeZip(bytes))
        return bytes;
    if (isLegacyWordProcessorFile(bytes))
        return convertedPackage(path);
    throw AutomationError(path, QStringLiteral("cannot open: not a word-processing document"));
}

std::unique_ptr<DocumentEngine> DocumentLoader::loadPackage(const QString& path, QByteArray bytes) {
    auto package = std::make_unique<ZipPackage>(path, std::move(bytes));
    // Tested first, so a package that has both this entry and a mimetype entry is opened as Office
    // Open XML.
    if (package->contains("[Content_Types].xml"))
        return std::make_unique<OoxmlDocument>(std::move(package));
    if (package->contains("mimetype")) {
        // Trimmed so that a line break after the type does not make a text document
        // unrecognisable.
        const QByteArray mimetype = package->read("mimetype").trimmed();
        if (OdtDocument::isTextMimetype(mimetype))
            return std::make_unique<OdtDocument>(std::move(package));
        // The type comes from the file and may have any length, so at most 100 bytes of it go into
        // the message.
        throw AutomationError(path, QStringLiteral("cannot open: an OpenDocument package of type "
                                                   "%1, not a text document")
                                        .arg(QString::fromUtf8(mimetype.left(100))));
    }
    throw AutomationError(path, QStringLiteral("cannot open: a zip package that is neither "
                                               "Office Open XML nor OpenDocument"));
}

std::unique_ptr<DocumentEngine> DocumentLoader::load(const QString& path) {
    return loadPackage(path, readPackage(path));
}
