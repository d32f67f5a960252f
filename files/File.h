// The two interfaces every reader and writer of game data goes through, so a
// game runs the same from a directory on disk or from a package.
#pragma once

#include <memory>
#include <string>

namespace kestal {

// An open file. Deleting it closes it.
class IFile {
 public:
  virtual ~IFile() = default;
  virtual int Read(void* buffer, int size) = 0;         // bytes read, 0 at the end
  virtual int Write(const void* buffer, int size) = 0;  // bytes written
  virtual int Size() = 0;                               // position is unchanged
  virtual int Tell() = 0;
  virtual int Seek(int position) = 0;                   // absolute; 0 on success
};

enum FileMode : int { kFileRead = 1, kFileWrite = 2 };

// Something that opens files by path.
class IFileSystem {
 public:
  virtual ~IFileSystem() = default;
  virtual std::unique_ptr<IFile> Open(const std::string& path, int mode) = 0;
  virtual std::string GetName() const = 0;  // "default" or "package"
};

}  // namespace kestal
