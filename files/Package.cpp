#include "files/Package.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/DefaultFileSystem.h"

namespace kestal {
namespace {

constexpr int kInputBufferSize = 4096;
// Deflate codes at most 258 bytes in 2 bits, so a zlib stream never inflates
// to more than 1032 times its own size.
constexpr uint64_t kMostInflation = 1032;

uint32_t ReadLE(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

bool SameName(const std::string& entry, const std::string& path) {
  if (entry.size() != path.size()) return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    char a = entry[i] == '\\' ? '/' : entry[i];
    char b = path[i] == '\\' ? '/' : path[i];
    if (a != b) return false;
  }
  return true;
}

// One entry's bytes, inflated as they are read.
class EntryFile : public IFile {
 public:
  EntryFile(FILE* package, const PackageEntry& entry) : package_(package), entry_(entry) {
    Restart();
  }
  ~EntryFile() override { inflateEnd(&stream_); }

  int Read(void* buffer, int size) override {
    if (size <= 0 || failed_) return 0;
    uint32_t count = uint32_t(size);
    if (count > entry_.size - position_) count = entry_.size - position_;
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = count;
    while (stream_.avail_out > 0) {
      if (stream_.avail_in == 0 && !Refill()) break;
      int result = inflate(&stream_, Z_NO_FLUSH);
      // Z_BUF_ERROR means no progress was possible; treat it like corrupt data
      // so a damaged entry gives a short read instead of a loop.
      if (result == Z_STREAM_END) ended_ = true;
      if (result != Z_OK) break;
    }
    uint32_t produced = count - stream_.avail_out;
    // Damage that still inflates shows only in the stream's checksum, which
    // follows the last byte: the read that reaches the end checks it, and a
    // damaged entry is never read to its end.
    if (produced > 0 && position_ + produced == entry_.size && !VerifyEnd()) {
      failed_ = true;
      return 0;
    }
    position_ += produced;
    return int(produced);
  }

  int Write(const void*, int) override { return 0; }
  int Size() override { return int(entry_.size); }
  int Tell() override { return int(position_); }

  int Seek(int target) override {
    if (target < 0) return -1;
    if (uint32_t(target) < position_) {
      inflateEnd(&stream_);
      Restart();
    }
    unsigned char discard[kInputBufferSize];
    while (position_ < uint32_t(target)) {
      uint32_t piece = uint32_t(target) - position_;
      if (piece > sizeof discard) piece = sizeof discard;
      if (Read(discard, int(piece)) <= 0) return -1;
    }
    return 0;
  }

 private:
  void Restart() {
    std::memset(&stream_, 0, sizeof stream_);
    inflateInit(&stream_);
    position_ = 0;
    consumed_ = 0;
    ended_ = false;
    failed_ = false;
  }

  // True when the stream ends, with a valid checksum, right at the entry's size.
  bool VerifyEnd() {
    unsigned char extra;
    while (!ended_) {
      stream_.next_out = &extra;
      stream_.avail_out = 1;
      if (stream_.avail_in == 0 && !Refill()) return false;
      int result = inflate(&stream_, Z_NO_FLUSH);
      if (stream_.avail_out == 0) return false;  // more data than the entry's size
      if (result == Z_STREAM_END) ended_ = true;
      else if (result != Z_OK) return false;
    }
    return true;
  }

  // Reads the next piece of compressed data; false when none is left.
  bool Refill() {
    uint32_t left = entry_.compressed_size - consumed_;
    if (left == 0) return false;
    uint32_t want = left < uint32_t(kInputBufferSize) ? left : uint32_t(kInputBufferSize);
    // Other entry files may have moved the shared handle; skip the seek when
    // it is already in place, which keeps stdio's read-ahead buffer.
    long wanted = long(entry_.data_offset) + long(consumed_);
    if (std::ftell(package_) != wanted && std::fseek(package_, wanted, SEEK_SET) != 0)
      return false;
    size_t got = std::fread(input_, 1, want, package_);
    if (got == 0) return false;
    consumed_ += uint32_t(got);
    stream_.next_in = input_;
    stream_.avail_in = uInt(got);
    return true;
  }

  FILE* package_;
  PackageEntry entry_;
  z_stream stream_;
  uint32_t position_ = 0;
  uint32_t consumed_ = 0;
  bool ended_ = false;   // zlib reported the stream's end
  bool failed_ = false;  // the checksum or the length was wrong
  unsigned char input_[kInputBufferSize];
};

// Entry files report their size as an int, so a larger entry cannot be read,
// and the declared size must be one that the compressed bytes really in the
// package can inflate to: a claim of gigabytes from a few hundred bytes is
// refused before anyone sizes a buffer by it.
bool Plausible(const PackageEntry& entry, uint64_t package_length) {
  const uint64_t present =
      entry.data_offset < package_length
          ? std::min<uint64_t>(entry.compressed_size, package_length - entry.data_offset)
          : 0;
  return entry.size <= uint32_t(INT32_MAX) && entry.size <= present * kMostInflation;
}

}  // namespace

PackageFileSystem::PackageFileSystem(const std::string& path, bool prefer_disk)
    : prefer_disk_(prefer_disk) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ && !ReadDirectory()) {
    std::fclose(file_);
    file_ = nullptr;
    entries_.clear();
  }
}

PackageFileSystem::~PackageFileSystem() {
  if (file_) std::fclose(file_);
}

bool PackageFileSystem::ReadDirectory() {
  unsigned char header[16];
  if (std::fread(header, 1, sizeof header, file_) != sizeof header) return false;
  if (std::memcmp(header, ".kpk", 4) != 0 || ReadLE(header + 4, 2) != 1) return false;
  uint32_t count = ReadLE(header + 6, 4);
  uint32_t directory = ReadLE(header + 10, 4);
  // Every entry takes at least its 16-byte head, so a count the rest of the
  // file cannot hold is refused before any entry is read.
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(file_);
  if (length < 0 || directory > uint64_t(length) || uint64_t(count) * 16 > uint64_t(length) - directory)
    return false;
  if (std::fseek(file_, long(directory), SEEK_SET) != 0) return false;
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char head[16];
    if (std::fread(head, 1, sizeof head, file_) != sizeof head) return false;
    std::string name(ReadLE(head + 2, 2), '\0');
    if (!name.empty() && std::fread(&name[0], 1, name.size(), file_) != name.size())
      return false;
    name.resize(std::strlen(name.c_str()));  // the name ends at its first zero byte
    PackageEntry entry;
    entry.name = name;
    entry.data_offset = ReadLE(head + 4, 4);
    entry.size = ReadLE(head + 8, 4);
    entry.compressed_size = ReadLE(head + 12, 4);
    if (!Plausible(entry, uint64_t(length))) return false;
    entries_.push_back(std::move(entry));
  }
  return true;
}

const PackageEntry* PackageFileSystem::Find(const std::string& path) const {
  for (const PackageEntry& entry : entries_)
    if (SameName(entry.name, path)) return &entry;
  return nullptr;
}

std::unique_ptr<IFile> PackageFileSystem::OpenEntry(const PackageEntry& entry) {
  if (!file_) return nullptr;
  return std::make_unique<EntryFile>(file_, entry);
}

std::unique_ptr<IFile> PackageFileSystem::Open(const std::string& path, int mode) {
  if (mode == kFileRead) {
    if (prefer_disk_) {
      if (std::unique_ptr<IFile> disk = DiskFileSystem().Open(path, kFileRead)) return disk;
    }
    if (const PackageEntry* entry = Find(path)) return OpenEntry(*entry);
  }
  if (mode != kFileRead && mode != kFileWrite) return nullptr;
  return DiskFileSystem().Open(path, mode);
}

std::unique_ptr<PackageFileSystem> OpenPackage(const std::string& path, bool prefer_disk) {
  auto package = std::make_unique<PackageFileSystem>(path, prefer_disk);
  if (package->Entries().empty()) return nullptr;
  return package;
}

}  // namespace kestal
