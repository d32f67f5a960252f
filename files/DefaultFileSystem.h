// Files on disk. Reads need the last path component to match a directory
// entry byte for byte, so a game behaves the same on any file system.
#pragma once

#include "files/File.h"

namespace kestal {

class DefaultFileSystem : public IFileSystem {
 public:
  std::unique_ptr<IFile> Open(const std::string& path, int mode) override;
  std::string GetName() const override { return "default"; }
};

// The process-wide disk file system.
DefaultFileSystem& DiskFileSystem();

}  // namespace kestal
