/*
 * Replaces files whole. WriteFileAtomically checks the path against the confinement, offers the
 * write to the watcher, and only then resolves the real target and goes through temporary file,
 * flush and rename. SaveConfigAtomically feeds a configuration's text into the same path.
 */
#include "files/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/ConfigFile.h"
#include "files/Confinement.h"
#include "files/Descriptors.h"
#include "files/Directory.h"
#include "files/UserDirectories.h"

namespace kestal {
namespace {

constexpr char kTempPrefix[] = ".";
constexpr char kTempSuffix[] = ".kestal-new";
WriteWatcher g_watcher = nullptr;

// Loops because write may take only part of the bytes. An interrupted call is repeated; a result
// of zero counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

bool IsAtomicTempName(const std::string& name) {
  size_t prefix = std::strlen(kTempPrefix), suffix = std::strlen(kTempSuffix);
  // The strict comparison demands at least one character between the two: ".a.kestal-new" matches,
  // "..kestal-new" does not.
  return name.size() > prefix + suffix && name.compare(0, prefix, kTempPrefix) == 0 &&
         name.compare(name.size() - suffix, suffix, kTempSuffix) == 0;
}

void SetWriteWatcher(WriteWatcher watcher) { g_watcher = watcher; }

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (!IsConfined(ToHostPath(path))) return false;
  // Asked after the confinement check, so a refused path never reaches the watcher.
  if (g_watcher && !g_watcher(path, bytes)) return true;
  const std::string host = PathForWriting(ToHostPath(path));
  size_t split = host.rfind('/');
  std::string directory = split == std::string::npos ? "." : host.substr(0, split);
  std::string name = split == std::string::npos ? host : host.substr(split + 1);
  if (name.empty()) return false;
  // It shares the target's directory because rename cannot move a file between file systems.
  std::string temp = directory + "/" + kTempPrefix + name + kTempSuffix;

  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int fd = open(temp.c_str(), kFlags, 0644);
  if (fd < 0 && RelieveDescriptorShortage(errno)) fd = open(temp.c_str(), kFlags, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close stands first so that it runs even after a failed write, and its own error also fails the
  // save.
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), host.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure here is ignored, since the new file is already in place.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool SaveConfigAtomically(const ConfigFile& config, const std::string& path) {
  return WriteFileAtomically(path, config.SaveToString());
}

}  // namespace kestal
