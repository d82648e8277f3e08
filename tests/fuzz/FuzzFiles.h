#pragma once

#include <QByteArray>
#include <QString>

// Files of the fuzz targets: in memory, named by a path the engine opens like any other.
namespace FuzzFiles {

// A path that names an anonymous in-memory file holding data; the file lives until the next
// call with the same slot.
QString memoryFile(int slot, const QByteArray& data);

// Opens the document at path, fills its bookmarks V and IME, saves it to another memory file
// and opens that again: what the engine writes it must read. Aborts when the saved document
// cannot be opened; returns quietly when the input itself is refused.
void fillAndReopen(const QString& path);

} // namespace FuzzFiles
