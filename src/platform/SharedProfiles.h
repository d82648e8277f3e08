#pragma once

#include "ProfileFile.h"

#include <QString>

#include <memory>

// One parsed profile file per path in the process, reused while the file on disk keeps its size,
// time and inode, so that a file opened and released around every run is parsed once. Whoever
// opens a path gets the same instance and sees the changes the others made. Main thread only.
namespace SharedProfiles {

// The instance of the file at path, read again when the file changed on disk and no changes
// wait in memory. A file that cannot be read is empty (see ProfileFile::Load).
std::shared_ptr<ProfileFile> Open(const QString& path);
// Writes the instance's changes, when there are any, atomically; false with the file's error
// text when it fails, the changes then stay in memory.
[[nodiscard]] bool Release(ProfileFile& file);
// Forgets every instance.
void Clear();

} // namespace SharedProfiles
