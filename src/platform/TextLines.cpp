/*
 * Reads text files as raw bytes, decodes them and replaces files whole. Decoding tries the entire
 * text as UTF-8 and goes line by line only when that fails, so one line in the other encoding does
 * not change how the rest are read. Replacing goes through QSaveFile or, for cache files, through
 * a temporary file renamed by hand.
 */
#include "TextLines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

QString DecodeTextLine(QByteArrayView line) {
    // Stateless makes a sequence cut off at the end of the line an error instead of a wait for
    // more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(line);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1250("windows-1250");
    return windows1250(line);
}

namespace {

// Writes a temporary file beside the target and renames it over the target, without waiting
// for the disk; the target keeps its permissions.
bool replaceWithoutSync(const QString& path, const QByteArray& bytes, QString& error) {
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    const bool written = file.open() && file.write(bytes) == bytes.size() && file.flush();
    // QTemporaryFile creates its file for the owner alone, so before the rename it gets the
    // target's permissions, or 0644 when there is no target yet.
    const QFileDevice::Permissions permissions =
        QFile::exists(path) ? QFile::permissions(path)
                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!written || !file.setPermissions(permissions)) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    // POSIX rename replaces an existing target in one step, whereas QFile::rename refuses one.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("Cannot write %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // On the failure paths above, the destructor removes the temporary file; after the rename
    // nothing is left under its name.
    file.setAutoRemove(false);
    return true;
}

} // namespace

DecodedText DecodeTextLines(const QByteArray& bytes) {
    DecodedText result;
    result.binary = bytes.contains('\0');
    const qsizetype firstEnd = bytes.indexOf('\n');
    // A first line that is empty and ends in a bare "\n" has firstEnd 0, and the test keeps the
    // index from going below zero.
    result.crlf = firstEnd > 0 && bytes[firstEnd - 1] == '\r';
    QStringDecoder utf8(QStringDecoder::Utf8);
    result.text = utf8(bytes);
    if (utf8.hasError()) {
        result.text.clear();
        QByteArrayView rest(bytes);
        while (!rest.isEmpty()) {
            const qsizetype end = rest.indexOf('\n');
            result.text += DecodeTextLine(end < 0 ? rest : rest.first(end));
            if (end < 0)
                break;
            result.text += QLatin1Char('\n');
            rest = rest.sliced(end + 1);
        }
    }
    // Done after decoding, so it serves both ways above; a CR without LF stays.
    result.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Just one line end goes: "a\n\n" becomes "a\n", which keeps the empty last line.
    if (result.text.endsWith(QLatin1Char('\n')))
        result.text.chop(1);
    return result;
}

bool ReadTextFile(const QString& path, QByteArray& bytes, QString& error) {
    bytes.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool ReplaceTextFile(const QString& path, const QByteArray& bytes, QString& error,
                     FileDurability durability) {
    if (durability == FileDurability::Cache)
        return replaceWithoutSync(path, bytes, error);
    QSaveFile file(path);
    // The target stays untouched until commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
