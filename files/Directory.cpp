// Directories: the base directory, the directory stack and the resource
// path prefixes.
//
// The current directory tells where relative paths point. Everyone changes it
// through the stack: EnterDirectory pushes where we were and LeaveDirectory
// pops back, so a caller that pairs each successful enter with one leave
// always ends up where it started, whatever its callees did. While a game
// runs, the current directory is the game's directory.
//
// Resource paths may reach outside the kind's own directory ("images/" for
// images, "fonts/" for fonts...) with two prefixes, compared byte for byte:
//   "/common/x"  names common/x below the base directory: the base directory
//                is entered, the kind's directory is dropped, and it is left
//                again when the ResourcePath goes out of scope;
//   "~/x"        names x in the game's directory, without the kind's directory.
// A name a script passes must first pass IsValidPath: at most one parent
// step ("..", where "..." counts twice), none when the name starts with '~'
// or its second character is '/'; a leading '/' only in "/common/" names,
// which take none; no leading '\'.
#include "files/Directory.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/Confinement.h"
#include "files/Descriptors.h"
#include "files/UserDirectories.h"
#include "files/File.h"

namespace kestal {
namespace {

// Names below the common directory of the base directory.
bool IsCommonName(const std::string& name) { return name.compare(0, 8, "/common/") == 0; }

std::vector<std::string>& DirectoryStack() {
  static std::vector<std::string> stack;
  return stack;
}

bool IsDirectoryEntry(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends the entries of directory ("." or an absolute path) that match and
// are kept, skipping names already listed.
template <typename Keep>
void AppendEntries(const std::string& directory, const std::string& pattern, Keep keep,
                   std::vector<std::string>& names) {
  DIR* dir = opendir(directory.c_str());
  if (!dir && RelieveDescriptorShortage(errno)) dir = opendir(directory.c_str());
  if (!dir) return;
  const auto listed = names.end() - names.begin();
  auto already = [&](const std::string& name) {
    return std::find(names.begin(), names.begin() + listed, name) != names.begin() + listed;
  };
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(pattern.c_str(), name.c_str(), 0) != 0 || already(name)) continue;
    if (keep(name, IsDirectoryEntry(directory + "/" + name))) names.push_back(name);
  }
  closedir(dir);
}

// The current directory, and the user's copy of it when writes are
// redirected, as one listing.
template <typename Keep>
std::vector<std::string> ListEntries(const std::string& pattern, Keep keep) {
  std::vector<std::string> names;
  AppendEntries(".", pattern, keep, names);
  const std::string copy = UserCopyOf(".");
  if (!copy.empty()) AppendEntries(copy, pattern, keep, names);
  return names;
}

}  // namespace

std::string GetBaseDirectory() {
  const char* env = std::getenv("KESTAL_DIRECTORY");
  if (env && *env) return env;
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  std::string path(exe, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string ToHostPath(const std::string& path) {
  std::string host = path;
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}

std::string GetCurrentDirectoryPath() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool EnterDirectory(const std::string& name) {
  const std::string host = ToHostPath(name);
  if (name.empty() || !IsConfined(host)) return false;
  std::string previous = GetCurrentDirectoryPath();
  if (chdir(host.c_str()) != 0) {
    // A directory only the user's side has, such as a game's save/.
    const std::string copy = UserCopyOf(host);
    if (copy.empty() || chdir(copy.c_str()) != 0) return false;
  }
  DirectoryStack().push_back(previous);
  return true;
}

bool LeaveDirectory() {
  auto& stack = DirectoryStack();
  if (stack.empty()) return false;
  std::string top = stack.back();
  stack.pop_back();
  return chdir(top.c_str()) == 0;
}

bool MakeDirectory(const std::string& name) {
  const std::string host = ToHostPath(name);
  if (!UserCopyOf(host).empty() && IsDirectoryEntry(host)) return false;  // exists already
  return mkdir(PathForWriting(host).c_str(), 0777) == 0;
}

std::vector<std::string> ListFolders(const std::string& pattern) {
  return ListEntries(pattern,
                     [](const std::string& name, bool is_dir) { return is_dir && name[0] != '.'; });
}

std::vector<std::string> ListFiles(const std::string& pattern) {
  return ListEntries(pattern, [](const std::string&, bool is_dir) { return !is_dir; });
}

bool IsValidPath(const std::string& name) {
  if (name.empty()) return false;
  int double_dots = 0;
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] == '.' && name[i - 1] == '.') ++double_dots;
  if (double_dots >= 2) return false;
  if (name.size() >= 2 && (name[0] == '~' || name[1] == '/') && double_dots == 1) return false;
  if (name[0] == '/') return IsCommonName(name) && double_dots == 0;
  return name[0] != '\\';
}

ResourcePath::ResourcePath(const std::string& kind_directory, const std::string& name) {
  if (IsCommonName(name)) {
    entered_ = valid_ = EnterDirectory(GetBaseDirectory());
    path_ = "common/" + name.substr(8);
  } else if (name.compare(0, 2, "~/") == 0) {
    path_ = name.substr(2);
  } else {
    path_ = kind_directory + name;
  }
}

ResourcePath::~ResourcePath() {
  if (entered_) LeaveDirectory();
}

std::string DescribeSearch(IFileSystem& fs, const std::string& kind_directory,
                           const std::string& name, bool prefixes) {
  const bool common = prefixes && IsCommonName(name);
  std::string path = kind_directory + name;
  bool found = false;
  if (prefixes) {
    const ResourcePath resolved(kind_directory, name);
    path = resolved.Path();
    found = resolved.Valid() && fs.Open(path, kFileRead) != nullptr;
  } else {
    found = fs.Open(path, kFileRead) != nullptr;
  }
  const std::string place = common                      ? "the base directory"
                            : fs.GetName() == "package" ? "the game's package"
                                                        : "the game's folder";
  return found ? "Found " + path + " in " + place + ", but could not read it"
               : "Looked for " + path + " in " + place + ": there is no such file";
}

}  // namespace kestal
