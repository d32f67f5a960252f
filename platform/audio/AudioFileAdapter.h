// The decoders' view of one engine file: read, seek with an origin, tell and
// size. The adapter owns the file; it is closed when the last decoder holding
// the adapter lets go of it.
#pragma once

#include <cstdint>
#include <memory>

#include "files/File.h"

namespace kestal {

class AudioFileAdapter {
 public:
  enum Origin { kBegin, kCurrent, kEnd };

  explicit AudioFileAdapter(std::unique_ptr<IFile> file) : file_(std::move(file)) {}

  int Read(void* buffer, int size) { return size > 0 ? file_->Read(buffer, size) : 0; }
  // False, without moving, for an unknown origin or a target outside the
  // 32-bit range the file interface can address, or when the file refuses.
  bool Seek(int64_t position, int origin);
  int Tell() { return file_->Tell(); }
  int Size() { return file_->Size(); }

 private:
  std::unique_ptr<IFile> file_;
};

using AudioFilePtr = std::shared_ptr<AudioFileAdapter>;

}  // namespace kestal
