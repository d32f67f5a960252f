// A music playlist (.m3u): one file name a line. Carriage returns are
// dropped, empty lines and lines starting with '#' are skipped, every other
// line is kept as it is.
#pragma once

#include <string>
#include <vector>

#include "files/File.h"

namespace kestal {

class Playlist {
 public:
  // Appends the file's entries; false (with a line on standard output) when
  // the file cannot be opened.
  bool Load(const std::string& path, IFileSystem& fs);
  int GetNumFiles() const { return int(files_.size()); }
  const std::string& GetFile(int index) const { return files_[size_t(index)]; }
  void Clear() { files_.clear(); }

 private:
  std::vector<std::string> files_;
};

}  // namespace kestal
