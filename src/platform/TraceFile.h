#pragma once

#include <QByteArrayView>
#include <QString>

// Where a trace file lives: a folder of the program's own, or a folder every user can write.
enum class TraceFolder { Own, Shared };

// Writes a trace file the fast way: opened without truncating, written from the start, cut to
// the written length. In a shared folder the file is never reached through a symbolic link, is
// created with mode 0600 and must be a regular file of this user. Not atomic: a reader may see a
// part. False with an error naming the path.
[[nodiscard]] bool WriteTraceFile(const QString& path, QByteArrayView text, TraceFolder folder,
                                  QString& error);
// Appends to a file, creating a missing one, with the same care in a shared folder. False with
// an error naming the path.
[[nodiscard]] bool AppendTraceFile(const QString& path, QByteArrayView text, TraceFolder folder,
                                   QString& error);
