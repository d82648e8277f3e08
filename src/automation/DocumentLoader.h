#pragma once

#include "DocumentEngine.h"

#include <QString>

#include <memory>

// Opening a document by its content, whatever its name says.
namespace DocumentLoader {

// Loads the document at path: an Office Open XML package, an OpenDocument text, or a legacy word
// processor file that LibreOffice converts to Office Open XML. Throws AutomationError naming
// path when it cannot be opened.
std::unique_ptr<DocumentEngine> load(const QString& path);

} // namespace DocumentLoader
