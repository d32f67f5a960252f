/*
 * Reduces a package file or a whole game directory to one MD5 string. The directory hash collects
 * relative paths, sorts them and digests a manifest of each path with its file's own digest, so
 * renaming a file changes the result just as editing it does.
 */
#include "engine/GameIdentity.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/Md5.h"

namespace kestal {
namespace {

namespace fs = std::filesystem;

// The first path component alone decides: save/a.sav is left out, while scripts/save/a.js is
// hashed.
bool IsWritten(const fs::path& relative) {
  const std::string top = relative.begin()->string();
  return top == "save" || top == "other" || top == "logs";
}

}  // namespace

std::string GameFileHash(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  return Md5Hex(text.data(), text.size());
}

std::string GameDirectoryHash(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path relative = fs::relative(it->path(), directory, error);
    if (IsWritten(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(relative.generic_string());
  }
  // Directory iteration has no fixed order, so without the sort two equal copies of a game could
  // get different digests.
  std::sort(files.begin(), files.end());
  std::string manifest;
  for (const std::string& file : files)
    manifest += file + "\n" + GameFileHash((fs::path(directory) / file).string()) + "\n";
  return Md5Hex(manifest.data(), manifest.size());
}

}  // namespace kestal
