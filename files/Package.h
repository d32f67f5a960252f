// Package files (.kpk): a game's files, each a zlib stream, behind a directory
// of names. The header is ".kpk", version 1, entry count and directory offset;
// every directory entry is a 16-byte head followed by its name.
//
// A package game reads disk first when asked to: a file below the game's
// writable directory (the current directory while it runs) shadows the
// package's own entry of that name. Writes always go to disk.
//
// Entry files inflate on demand. Seeking forward reads and discards; seeking
// backward restarts inflation from the entry's first byte, so readers should
// read front to back. All entry files share the package's one file handle and
// seek it before every refill, so they may be read in any interleaving.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/File.h"

namespace kestal {

struct PackageEntry {
  std::string name;
  uint32_t data_offset = 0;
  uint32_t size = 0;
  uint32_t compressed_size = 0;
};

class PackageFileSystem : public IFileSystem {
 public:
  PackageFileSystem(const std::string& path, bool prefer_disk);
  ~PackageFileSystem() override;
  PackageFileSystem(const PackageFileSystem&) = delete;
  PackageFileSystem& operator=(const PackageFileSystem&) = delete;

  std::unique_ptr<IFile> Open(const std::string& path, int mode) override;
  std::string GetName() const override { return "package"; }

  // Entries in directory order; empty when the package could not be read.
  const std::vector<PackageEntry>& Entries() const { return entries_; }
  // The first entry whose name equals path, '/' and '\' counting as equal.
  const PackageEntry* Find(const std::string& path) const;
  // An entry file over one of Entries(), positioned at 0.
  std::unique_ptr<IFile> OpenEntry(const PackageEntry& entry);

 private:
  bool ReadDirectory();

  FILE* file_ = nullptr;
  bool prefer_disk_ = false;
  std::vector<PackageEntry> entries_;
};

// Opens the package at path; none when it cannot be read or has no entries.
std::unique_ptr<PackageFileSystem> OpenPackage(const std::string& path, bool prefer_disk);

}  // namespace kestal
