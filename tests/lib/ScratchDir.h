// A scratch directory below /tmp for one test, removed with everything in it
// when it goes out of scope.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace kestal::test {

class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/kestal-test-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string path(const std::string& name) const { return path_ + "/" + name; }

  // Writes the first `keep` bytes (all of them by default) to `name`; returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes,
                    size_t keep = SIZE_MAX) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              std::streamsize(std::min(keep, bytes.size())));
    return path(name);
  }

  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  std::string path_;
};

}  // namespace kestal::test
