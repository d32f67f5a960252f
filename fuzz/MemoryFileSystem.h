// In-memory files for the fuzz targets: a reader sees exactly the fuzzer's
// bytes through the same IFile interface as a disk or package file, with no
// disk traffic between runs. Writes are refused, as a reader never writes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "files/File.h"
#include "files/MemoryFile.h"

namespace kestal::fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Files by exact path; each Open gives an independent reader over the bytes.
class MemoryFileSystem : public IFileSystem {
 public:
  void Add(const std::string& path, const uint8_t* data, size_t size) {
    files_[path] = Bytes(data, size);
  }
  std::unique_ptr<IFile> Open(const std::string& path, int mode) override {
    auto it = files_.find(path);
    if (mode != kFileRead || it == files_.end()) return nullptr;
    return std::make_unique<MemoryFile>(it->second);
  }
  std::string GetName() const override { return "memory"; }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace kestal::fuzz
