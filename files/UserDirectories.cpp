/*
 * Maps paths below an installed base directory to the same places below the user's data directory.
 * Start-up fills one process-wide state, which the path functions only read; while its base is
 * empty, they hand back the given path or an empty string. The mapping compares absolute paths as
 * text, so the base is stored with its links resolved and a path is first normalised against the
 * current directory.
 */
#include "files/UserDirectories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kestal {
namespace {

struct Redirection {
  std::string base;  // absolute, without links; empty while nothing is redirected
  UserDirectories user;
};

Redirection& State() {
  static Redirection state;
  return state;
}

std::string HomeDirectory() {
  // HOME counts only when it is absolute; otherwise the password database is asked, under the same
  // condition.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

// $variable when it is absolute (the XDG rule: relative values are
// ignored), else home + fallback; empty without either.
std::string XdgDirectory(const char* variable, const std::string& home, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return std::string(value) + "/kestal";
  return home.empty() ? "" : home + fallback + "/kestal";
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// path made absolute and with its "." and ".." steps taken by name.
std::string Absolute(const std::string& path) {
  // No step is looked up on disk, so the path need not exist: from /opt/k/games, ../a.txt becomes
  // /opt/k/a.txt. An empty path gives the current directory.
  const std::string full = path.empty() || path[0] != '/' ? CurrentDirectory() + "/" + path : path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string part = full.substr(start, end - start);
    if (part == "..") {
      // At the root, a further .. stays at the root.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += "/" + part;
  return joined.empty() ? "/" : joined;
}

std::string Parent(const std::string& absolute) {
  const size_t slash = absolute.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : absolute.substr(0, slash);
}

}  // namespace

UserDirectories FindUserDirectories() {
  const std::string home = HomeDirectory();
  return {XdgDirectory("XDG_CONFIG_HOME", home, "/.config"),
          XdgDirectory("XDG_DATA_HOME", home, "/.local/share")};
}

bool IsInstalledBase(const std::string& base) { return Exists(base + "/installed"); }

void RedirectBaseWrites(const std::string& base, const UserDirectories& user) {
  Redirection& state = State();
  // Resetting first means that the early returns below leave redirection off, even if it was on
  // before.
  state = Redirection();
  if (base.empty() || user.data.empty()) return;
  char* real = realpath(base.c_str(), nullptr);
  if (!real) return;
  state.base = real;
  std::free(real);
  state.user = user;
}

void SetUpUserDirectories(const std::string& base) {
  if (IsInstalledBase(base)) RedirectBaseWrites(base, FindUserDirectories());
}

const std::string& UserConfigDirectory() { return State().user.config; }

std::string UserCopyOf(const std::string& path) {
  const Redirection& state = State();
  if (state.base.empty()) return "";
  const std::string absolute = Absolute(path);
  if (absolute == state.base) return state.user.data;
  // The slash test keeps siblings out: with base /opt/k, /opt/k2/a shares the prefix but is not
  // below it, while /opt/k/games/a maps to the data directory plus /games/a. Equal paths have
  // returned above, so a matching prefix has a character after it.
  if (absolute.compare(0, state.base.size(), state.base) != 0 ||
      absolute[state.base.size()] != '/')
    return "";
  return state.user.data + absolute.substr(state.base.size());
}

std::string PathForReading(const std::string& path) {
  const std::string copy = UserCopyOf(path);
  return !copy.empty() && Exists(copy) ? copy : path;
}

std::string PathForWriting(const std::string& path) {
  const std::string copy = UserCopyOf(path);
  if (copy.empty()) return path;
  const std::string parent = Parent(copy);
  // Directories are made only where the base has the matching one, so writing into a directory
  // that neither side has still fails. An error here can be ignored because the caller's own open
  // or mkdir then fails.
  if (!IsDirectory(parent) && IsDirectory(Parent(Absolute(path)))) {
    std::error_code ignored;
    std::filesystem::create_directories(parent, ignored);
  }
  return copy;
}

}  // namespace kestal
