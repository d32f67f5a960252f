// packer: writes a game directory into a package (.kpk), lists a package's
// entries and extracts them again.
//
//   packer create <game directory> <package.kpk>
//   packer list <package.kpk>
//   packer extract <package.kpk> <directory>
//
// Every regular file below the game directory becomes one entry, named by its
// path relative to the directory with '/' separators, in byte order of the
// names, except what the game's .kpkignore and the defaults leave out
// (IgnoreRules.h); create lists those on standard output. Entry data comes
// first, the directory last.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IgnoreRules.h"
#include "files/Package.h"

namespace fs = std::filesystem;
using kestal::PackageEntry;

namespace {

// Packs a directory into one file and reads such files back. A package is a 16-byte header, then
// one zlib stream per file, then directory records with each entry's name, offset and two sizes,
// numbers stored low byte first. Create takes its entry order from ListFiles, writes the streams
// while collecting the records in memory, and fills in the header last, when the directory's
// offset is known. List and Extract both open the package through Load and walk its entries. Their
// results become the exit code: 0 for success, 1 for failure, while wrong usage gives 2.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The files to pack, in name order; what the rules leave out goes to skipped
// (a directory once, with a trailing '/'). False when the directory cannot
// be read.
bool ListFiles(const fs::path& directory, const packer::IgnoreRules& rules,
               std::vector<std::string>& names, std::vector<std::string>& skipped) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const bool is_directory = it->is_directory();
    if (!is_directory && !it->is_regular_file()) continue;
    const std::string name = fs::relative(it->path(), directory).generic_string();
    if (rules.Ignored(name, is_directory)) {
      skipped.push_back(is_directory ? name + "/" : name);
      // Must come before the loop's increment, which would otherwise descend; nothing below an
      // ignored directory is tested or listed.
      if (is_directory) it.disable_recursion_pending();
    } else if (!is_directory) {
      names.push_back(name);
    }
  }
  // Directory iteration has no set order, so sorting makes the entry order independent of the file
  // system.
  std::sort(names.begin(), names.end());
  std::sort(skipped.begin(), skipped.end());
  return !error;
}

int Create(const fs::path& directory, const std::string& output) {
  packer::IgnoreRules rules;
  std::string ignore_text;
  // The ignore file is optional, but one that exists and can't be read stops the run rather than
  // packing files it meant to leave out.
  if (fs::is_regular_file(directory / ".kpkignore")) {
    if (!ReadWhole(directory / ".kpkignore", ignore_text)) {
      std::fprintf(stderr, "packer: cannot read '%s'\n", (directory / ".kpkignore").c_str());
      return 1;
    }
    rules.Add(ignore_text);
  }
  std::vector<std::string> names, skipped;
  if (!ListFiles(directory, rules, names, skipped)) {
    std::fprintf(stderr, "packer: cannot read '%s'\n", directory.c_str());
    return 1;
  }
  for (const std::string& name : skipped) std::printf("skipped %s\n", name.c_str());
  // Also reached when the rules skipped everything. The output isn't open yet, so an existing
  // package there stays untouched.
  if (names.empty()) {
    std::fprintf(stderr, "packer: '%s' holds no files\n", directory.c_str());
    return 1;
  }
  if (names.size() > 0xffffffffu) return 1;

  FILE* out = std::fopen(output.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "packer: cannot write '%s'\n", output.c_str());
    return 1;
  }
  // Sixteen zero bytes hold the header's place, so the first entry's data starts at offset 16.
  std::string header(16, '\0');
  bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  uint64_t offset = header.size();
  std::string directory_bytes;
  for (const std::string& name : names) {
    std::string data;
    // Sizes must fit the record's 4-byte fields, and the name with its zero byte the 2-byte one,
    // so the longest name is 65534 bytes.
    if (!ReadWhole(directory / name, data) || data.size() > 0xffffffffu ||
        name.size() + 1 > 0xffff) {
      std::fprintf(stderr, "packer: cannot pack '%s'\n", name.c_str());
      ok = false;
      break;
    }
    // compressBound gives the worst-case size for the buffer; compress2 then replaces packed_size
    // with the real length, and only that many bytes are written.
    uLongf packed_size = compressBound(uLong(data.size()));
    std::vector<Bytef> packed(packed_size);
    if (compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(data.data()),
                  uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK ||
        offset + packed_size > 0xffffffffu) {
      ok = false;
      break;
    }
    ok = ok && std::fwrite(packed.data(), 1, packed_size, out) == packed_size;
    // Each record is 2 + 2 + 4 + 4 + 4 = 16 bytes plus the name and its zero; "a.txt" has name
    // length 6 and takes 22 bytes.
    PutLE(directory_bytes, 1, 2);                        // entry version
    PutLE(directory_bytes, uint32_t(name.size() + 1), 2);  // name with its zero byte
    PutLE(directory_bytes, uint32_t(offset), 4);
    PutLE(directory_bytes, uint32_t(data.size()), 4);
    PutLE(directory_bytes, uint32_t(packed_size), 4);
    directory_bytes += name;
    directory_bytes.push_back('\0');
    offset += packed_size;
  }
  // With all data written, offset is where the directory begins. After an earlier failure ok is
  // false and nothing more is written.
  ok = ok && offset <= 0xffffffffu &&
       std::fwrite(directory_bytes.data(), 1, directory_bytes.size(), out) ==
           directory_bytes.size();
  // The fields add up to 4 + 2 + 4 + 4 + 2 = 16 bytes, exactly the space reserved; any other
  // length would overwrite data or leave a gap.
  header.clear();
  header += ".kpk";
  PutLE(header, 1, 2);
  PutLE(header, uint32_t(names.size()), 4);
  PutLE(header, uint32_t(offset), 4);
  PutLE(header, 0, 2);
  ok = ok && std::fseek(out, 0, SEEK_SET) == 0 &&
       std::fwrite(header.data(), 1, header.size(), out) == header.size();
  // fclose comes first so the file is closed even after a failure, and because buffered bytes may
  // only fail to reach the disk here.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "packer: writing '%s' failed\n", output.c_str());
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}

// Reports the failure itself and returns null, so callers just return 1.
std::unique_ptr<kestal::PackageFileSystem> Load(const std::string& path) {
  auto package = kestal::OpenPackage(path, false);
  if (!package) std::fprintf(stderr, "packer: '%s' is not a readable package\n", path.c_str());
  return package;
}

int List(const std::string& path) {
  auto package = Load(path);
  if (!package) return 1;
  for (const PackageEntry& entry : package->Entries())
    std::printf("%10u %10u %s\n", entry.size, entry.compressed_size, entry.name.c_str());
  return 0;
}

// Entry names come from the file: refuse any that would land outside the
// target directory.
bool SafeName(const std::string& name) {
  // A leading '/' makes the path absolute, and target / name would then drop target altogether.
  if (name.empty() || name[0] == '/') return false;
  fs::path path(name);
  // Compares whole components: "a..b" passes, while "a/../b" is refused even though it would stay
  // inside the target.
  for (const fs::path& part : path)
    if (part == "..") return false;
  return true;
}

// A bad entry sets status to 1 but doesn't stop the loop, so the remaining entries are still
// extracted.
int Extract(const std::string& path, const fs::path& target) {
  auto package = Load(path);
  if (!package) return 1;
  int status = 0;
  for (const PackageEntry& entry : package->Entries()) {
    std::string name = entry.name;
    // Done before the check, so that "..\x" is split into components and its ".." is seen.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!SafeName(name)) {
      std::fprintf(stderr, "packer: skipping unsafe name '%s'\n", entry.name.c_str());
      status = 1;
      continue;
    }
    fs::path out_path = target / name;
    std::error_code error;
    fs::create_directories(out_path.parent_path(), error);
    std::unique_ptr<kestal::IFile> in = package->OpenEntry(entry);
    std::ofstream out(out_path, std::ios::binary);
    std::vector<char> buffer(65536);
    uint64_t total = 0;
    int got;
    while (in && out && (got = in->Read(buffer.data(), int(buffer.size()))) > 0) {
      out.write(buffer.data(), got);
      total += uint32_t(got);
    }
    // A read that ends early shows up as a short total, and a file that couldn't be opened or
    // written as a failed out.
    if (!out || total != entry.size) {
      std::fprintf(stderr, "packer: '%s' is damaged (%llu of %u bytes)\n", entry.name.c_str(),
                   static_cast<unsigned long long>(total), entry.size);
      status = 1;
    }
  }
  return status;
}

int Usage() {
  std::fprintf(stderr,
               "usage: packer create <game directory> <package.kpk>\n"
               "       packer list <package.kpk>\n"
               "       packer extract <package.kpk> <directory>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "create") == 0) return Create(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "list") == 0) return List(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "extract") == 0) return Extract(argv[2], argv[3]);
  return Usage();
}
