#pragma once

#include "DocumentEngine.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Opening a document by its content, whatever its name says.
namespace DocumentLoader {

// Loads the document at path: an Office Open XML package, an OpenDocument text, or a legacy word
// processor file that LibreOffice converts to Office Open XML. Throws AutomationError naming
// path when it cannot be opened.
std::unique_ptr<DocumentEngine> load(const QString& path);

// The zip package of the document at path: the file itself, or the Office Open XML package
// LibreOffice converts a legacy file to. Throws AutomationError naming path when there is none.
QByteArray readPackage(const QString& path);

// Loads the document in package, read from path. Throws AutomationError naming path when it
// cannot be opened.
std::unique_ptr<DocumentEngine> loadPackage(const QString& path, QByteArray package);

} // namespace DocumentLoader
