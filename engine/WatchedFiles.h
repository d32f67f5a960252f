// The game's own files (save files, raw files) while a run is recorded,
// replayed or scripted: a file the game reads is outside input, so a
// recording keeps its bytes and a replay reads those; a file the game writes
// is reported whole when it is closed, and a replay, which only checks what
// is written, writes nothing.
#pragma once

#include <memory>
#include <string>

namespace kestal {

class IFile;
class IFileSystem;

// The file's bytes as the run reads them, or null when there is none.
std::unique_ptr<IFile> OpenReadFile(IFileSystem& fs, const std::string& path);
// A file opened for writing; null when it cannot be opened.
std::unique_ptr<IFile> OpenWatchedFile(IFileSystem& fs, const std::string& path);

}  // namespace kestal
