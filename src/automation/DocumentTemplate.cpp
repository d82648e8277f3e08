#include "DocumentTemplate.h"

#include "DocumentLoader.h"

DocumentTemplate::DocumentTemplate(const QString& path,
                                   std::unique_ptr<const DocumentEngine> loaded)
    : path_(path), loaded_(std::move(loaded)) {}

std::shared_ptr<const DocumentTemplate> DocumentTemplate::open(const QString& path) {
    return std::shared_ptr<const DocumentTemplate>(new DocumentTemplate(
        path, DocumentLoader::loadPackage(path, DocumentLoader::readPackage(path))));
}

std::unique_ptr<DocumentEngine> DocumentTemplate::createDocument() const {
    return loaded_->copyAsLoaded();
}
