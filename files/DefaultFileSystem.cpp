/*
 * Opens disk files for the rest of the program. DefaultFileSystem::Open turns a path into a host
 * path, checks its confinement, redirects it for reading or writing, and wraps the resulting
 * stream in a StdFile, which closes it when destroyed.
 */
#include "files/DefaultFileSystem.h"

#include <cerrno>
#include <cstdio>

#include "files/Confinement.h"
#include "files/Descriptors.h"
#include "files/Directory.h"
#include "files/UserDirectories.h"

namespace kestal {
namespace {

// An IFile over a buffered stdio stream, always in byte mode.
class StdFile : public IFile {
 public:
  explicit StdFile(FILE* file) : file_(file) {}
  ~StdFile() override { std::fclose(file_); }

  int Read(void* buffer, int size) override {
    return size <= 0 ? 0 : int(std::fread(buffer, 1, size_t(size), file_));
  }
  int Write(const void* buffer, int size) override {
    return size <= 0 ? 0 : int(std::fwrite(buffer, 1, size_t(size), file_));
  }
  int Size() override {
    // Measures by seeking to the end, then restores the position so that the caller's next read or
    // write is unaffected.
    long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return int(size);
  }
  int Tell() override { return int(std::ftell(file_)); }
  int Seek(int position) override { return std::fseek(file_, position, SEEK_SET); }

 private:
  FILE* file_;
};

// True when the last component of path is a directory entry with exactly
// this spelling. Only the last component is compared; the directory part is
// left to the system.
bool LastComponentMatchesExactly(const std::string& path) {
  size_t split = path.rfind('/');
  // The slash is kept so that a file directly under the root yields "/" and not an empty
  // directory, which would mean the current one.
  std::string directory = split == std::string::npos ? "" : path.substr(0, split + 1);
  std::string name = split == std::string::npos ? path : path.substr(split + 1);
  bool entered = !directory.empty() && EnterDirectory(directory);
  if (!directory.empty() && !entered) return false;
  bool found = false;
  for (const std::string& entry : ListFiles("*"))
    if (entry == name) found = true;
  // Leaves only what was entered, so the current directory is the same afterwards.
  if (entered) LeaveDirectory();
  return found;
}

}  // namespace

std::unique_ptr<IFile> DefaultFileSystem::Open(const std::string& path, int mode) {
  std::string host = ToHostPath(path);
  if (!IsConfined(host)) return nullptr;
  // Writing wins when both bits are set, and "wb" empties an existing file on opening.
  const char* how = (mode & kFileWrite) ? "wb" : (mode & kFileRead) ? "rb" : nullptr;
  if (!how) return nullptr;
  host = (mode & kFileWrite) ? PathForWriting(host) : PathForReading(host);
  // On a file system that ignores letter case, fopen would accept a differently spelled name; this
  // refuses it for plain reads.
  if (mode == kFileRead && !LastComponentMatchesExactly(host)) return nullptr;
  FILE* file = std::fopen(host.c_str(), how);
  // Tries once more only if descriptors had run out and some could be freed.
  if (!file && RelieveDescriptorShortage(errno)) file = std::fopen(host.c_str(), how);
  if (!file) return nullptr;
  return std::make_unique<StdFile>(file);
}

DefaultFileSystem& DiskFileSystem() {
  // Built on first use and shared by all callers.
  static DefaultFileSystem fs;
  return fs;
}

}  // namespace kestal
