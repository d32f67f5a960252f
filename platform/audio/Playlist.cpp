/*
 * Splits the file into lines while reading it in fixed blocks; the line being built outlives each
 * block, so an entry may straddle two reads.
 */
#include "platform/audio/Playlist.h"

#include <cstdio>

namespace kestal {

bool Playlist::Load(const std::string& path, IFileSystem& fs) {
  std::unique_ptr<IFile> file = fs.Open(path, kFileRead);
  if (!file) {
    std::printf("Could not open playlist file: %s\n", path.c_str());
    std::fflush(stdout);
    return false;
  }
  auto keep = [this](const std::string& line) {
    if (!line.empty() && line[0] != '#') files_.push_back(line);
  };
  std::string line;
  char block[4096];
  int n;
  while ((n = file->Read(block, sizeof block)) > 0) {
    for (int i = 0; i < n; ++i) {
      if (block[i] == '\n') {
        keep(line);
        line.clear();
      } else if (block[i] != '\r') {
        line += block[i];
      }
    }
  }
  // A last line without a newline is still pending here; otherwise line is empty and skipped.
  keep(line);
  return true;
}

}  // namespace kestal
