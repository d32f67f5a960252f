// Packages (.kpk): the directory, then every entry read to its end, sought
// back to the start and read again. The reader opens packages by path, so the
// input goes into an in-memory file (memfd) reached through /proc.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/Package.h"
#include "fuzz/Quiet.h"

KESTAL_FUZZ_QUIET

namespace {

int PackageFd() {
  static const int fd = memfd_create("package.kpk", 0);
  return fd;
}

void ReadToEnd(kestal::IFile& file) {
  std::vector<char> buffer(65536);
  int total = 0;
  while (true) {
    const int n = file.Read(buffer.data(), int(buffer.size()));
    if (n <= 0) break;
    total += n;
    if (total > file.Size()) __builtin_trap();  // never more than the entry's size
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  const int fd = PackageFd();
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  if (size && pwrite(fd, data, size, 0) != ssize_t(size)) return 0;
  std::unique_ptr<PackageFileSystem> package =
      OpenPackage("/proc/self/fd/" + std::to_string(fd), false);
  if (!package) return 0;
  for (const PackageEntry& entry : package->Entries()) {
    std::unique_ptr<IFile> file = package->OpenEntry(entry);
    if (!file) continue;
    ReadToEnd(*file);
    if (file->Seek(0) == 0) {
      char head[16];
      file->Read(head, sizeof head);
      file->Seek(int(entry.size / 2));
    }
  }
  return 0;
}
