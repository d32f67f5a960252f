/*
 * Stands between a game and its own files. OpenReadFile pulls the whole file through
 * outside::FileRead and serves it from memory, so later reads no longer touch the disk.
 * OpenWatchedFile hands out a WatchedFile that mirrors accepted writes in bytes_ and reports them
 * when it is destroyed.
 */
#include "engine/WatchedFiles.h"

#include "files/File.h"
#include "files/MemoryFile.h"
#include "files/WholeFile.h"
#include "formats/Recording.h"
#include "platform/Outside.h"

namespace kestal {
namespace {

// Keeps what was written, as the file on disk holds it, and reports it when
// closed; writes through to the disk file when there is one.
class WatchedFile : public IFile {
 public:
  WatchedFile(std::string path, std::unique_ptr<IFile> disk)
      : path_(std::move(path)), disk_(std::move(disk)) {}
  ~WatchedFile() override {
    // Releasing the disk file first means it is closed before its bytes are reported.
    disk_.reset();
    outside::FileWritten(path_, bytes_);
  }

  int Read(void*, int) override { return 0; }
  int Write(const void* buffer, int size) override {
    if (size <= 0) return 0;
    const int written = disk_ ? disk_->Write(buffer, size) : size;
    if (written <= 0) return written;
    // With 12 bytes held, at_ 10 and 4 written, the text grows to 14; a gap left by seeking past
    // the end fills with zero bytes.
    if (bytes_.size() < size_t(at_) + size_t(written)) bytes_.resize(size_t(at_) + size_t(written));
    bytes_.replace(size_t(at_), size_t(written), static_cast<const char*>(buffer), size_t(written));
    at_ += written;
    return written;
  }
  int Size() override { return int(bytes_.size()); }
  int Tell() override { return at_; }
  int Seek(int position) override {
    // The disk must accept the position before at_ moves, or the mirror and the file would drift
    // apart.
    if (position < 0 || (disk_ && disk_->Seek(position) != 0)) return -1;
    at_ = position;
    return 0;
  }

 private:
  std::string path_;
  std::unique_ptr<IFile> disk_;
  std::string bytes_;
  int at_ = 0;
};

}  // namespace

std::unique_ptr<IFile> OpenReadFile(IFileSystem& fs, const std::string& path) {
  std::string bytes;
  const bool found = outside::FileRead(
      [&](std::string& read) {
        std::unique_ptr<IFile> file = fs.Open(path, kFileRead);
        return file && ReadWholeFile(*file, read);
      },
      bytes);
  return found ? std::make_unique<MemoryFile>(std::move(bytes)) : nullptr;
}

std::unique_ptr<IFile> OpenWatchedFile(IFileSystem& fs, const std::string& path) {
  std::unique_ptr<IFile> disk;
  const bool opened = outside::Value(ValueSource::kWriteOpened, [&] {
    if (outside::WritesFiles()) disk = fs.Open(path, kFileWrite);
    return int64_t(disk != nullptr);
  });
  // The answer comes from outside::Value, so disk may be null here although opened is true;
  // WatchedFile then counts each write as complete.
  if (!opened) return nullptr;
  return std::make_unique<WatchedFile>(path, std::move(disk));
}

}  // namespace kestal
