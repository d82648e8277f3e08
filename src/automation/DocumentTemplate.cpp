#include "DocumentTemplate.h"

#include "DocumentLoader.h"

#include <mutex>

namespace {

// The template opened last, which the next open of the same bytes returns.
struct LastTemplate {
    std::mutex mutex;
    std::shared_ptr<const DocumentTemplate> opened;
};

LastTemplate& lastTemplate() {
    static LastTemplate last;
    return last;
}

} // namespace

DocumentTemplate::DocumentTemplate(const QString& path, const QByteArray& package,
                                   std::unique_ptr<const DocumentEngine> loaded)
    : path_(path), package_(package), loaded_(std::move(loaded)) {}

std::shared_ptr<const DocumentTemplate> DocumentTemplate::open(const QString& path) {
    const QByteArray package = DocumentLoader::readPackage(path);
    LastTemplate& last = lastTemplate();
    {
        const std::lock_guard lock(last.mutex);
        if (last.opened && last.opened->path_ == path && last.opened->package_ == package)
            return last.opened;
    }
    // Parsed outside the lock, so that threads opening other templates do not wait for it.
    std::shared_ptr<const DocumentTemplate> opened(
        new DocumentTemplate(path, package, DocumentLoader::loadPackage(path, package)));
    const std::lock_guard lock(last.mutex);
    last.opened = opened;
    return opened;
}

std::unique_ptr<DocumentEngine> DocumentTemplate::createDocument() const {
    return loaded_->copyAsLoaded();
}
