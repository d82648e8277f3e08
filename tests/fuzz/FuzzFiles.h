#pragma once

#include <QByteArray>
#include <QString>

// Files of the fuzz targets, in a private folder in memory when the system has one.
namespace FuzzFiles {

// The path of name in the folder.
QString path(const QString& name);

// Writes data to name in the folder and returns its path.
QString write(const QString& name, const QByteArray& data);

// Opens the document at path, fills its bookmarks V and IME, saves it in the folder and opens
// the saved document again: what the engine writes it must read. Aborts when the saved
// document cannot be opened; returns quietly when the input itself is refused.
void fillAndReopen(const QString& path);

} // namespace FuzzFiles
