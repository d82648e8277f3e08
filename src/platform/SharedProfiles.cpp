/*
 * Keeps a process-wide table of parsed profile files under their cleaned paths, so "a/./b" and
 * "a/b" share one instance.
 */
#include "SharedProfiles.h"

#include <QDir>
#include <QHash>

namespace {

QHash<QString, std::shared_ptr<ProfileFile>>& instances() {
    static QHash<QString, std::shared_ptr<ProfileFile>> files;
    return files;
}

} // namespace

namespace SharedProfiles {

std::shared_ptr<ProfileFile> Open(const QString& path) {
    // A reference into the table: assigning to it below also stores the new instance.
    std::shared_ptr<ProfileFile>& file = instances()[QDir::cleanPath(path)];
    if (!file) {
        file = std::make_shared<ProfileFile>(QDir::cleanPath(path));
        (void)file->Load();
    } else if (!file->Modified() && !file->UnchangedOnDisk()) {
        (void)file->Load();
    }
    return file;
}

bool Release(ProfileFile& file) {
    return file.Save();
}

// An instance that a caller still holds lives on, but a later Open of its path makes a separate
// one.
void Clear() {
    instances().clear();
}

} // namespace SharedProfiles
