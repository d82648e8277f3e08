#pragma once

#include <QByteArray>
#include <QString>

// The text of a file from the family's programs: each line taken as UTF-8 when it is valid
// UTF-8, else as Windows-1250; line ends become "\n".
struct DecodedText {
    // The lines joined by "\n", without the line end of the last one.
    QString text;
    // True when the first line ended with CR LF.
    bool crlf = false;
    // True when the bytes held a NUL, which no text file of the family holds.
    bool binary = false;
};

// Decodes the bytes of a text file line by line.
DecodedText DecodeTextLines(const QByteArray& bytes);
// One line's bytes as UTF-8 when they are valid UTF-8, else as Windows-1250.
QString DecodeTextLine(QByteArrayView line);
// Reads a whole file; false with an error naming the path when it exists but cannot be read.
// A missing file reads as empty and is not created.
[[nodiscard]] bool ReadTextFile(const QString& path, QByteArray& bytes, QString& error);
// How a replaced file reaches the disk: Durable waits until it is there; Cache does not wait,
// for files whose last change may be lost in a power failure without harm (a log, a cache).
enum class FileDurability { Durable, Cache };

// Replaces a file as a whole with the bytes, through a temporary file beside it and a rename;
// the folder is not created. False with an error naming the path; the old file then stays whole.
[[nodiscard]] bool ReplaceTextFile(const QString& path, const QByteArray& bytes, QString& error,
                                   FileDurability durability = FileDurability::Durable);
