#pragma once

#include <QByteArrayView>
#include <QString>

// Replacing a file as a whole, so that readers see the old or the new content, never a part.
namespace AtomicFile {

// Writes data to a temporary file beside path and renames it over path, with the mode of the file
// it replaces; on failure (missing folder, no permission, a read-only file, full disk) throws
// AutomationError about path and leaves no file behind.
void write(const QString& path, QByteArrayView data);

} // namespace AtomicFile
