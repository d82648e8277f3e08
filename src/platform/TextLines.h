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
// Reads a whole file; false with an error naming the path when it exists but cannot be read.
// A missing file reads as empty and is not created.
[[nodiscard]] bool ReadTextFile(const QString& path, QByteArray& bytes, QString& error);
// Replaces a file as a whole with the bytes, through a temporary file beside it and a rename;
// the folder is not created. False with an error naming the path; the old file then stays whole.
[[nodiscard]] bool ReplaceTextFile(const QString& path, const QByteArray& bytes, QString& error);
