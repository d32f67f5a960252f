/*
 * Checks that symbolic links inside relative paths lead to places under a process-wide list of
 * root directories. A FileConfinement swaps in its own roots and puts the earlier list back when
 * destroyed, so nested ones must end in reverse order. IsConfined reads the current list and
 * checks nothing while it is empty.
 */
#include "files/Confinement.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace kestal {
namespace {

std::vector<std::string>& Roots() {
  static std::vector<std::string> roots;
  return roots;
}

// The path with every link and ".." resolved; empty when it does not resolve.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool InsideRoots(const std::string& resolved) {
  if (resolved.empty()) return false;
  for (const std::string& root : Roots()) {
    if (resolved == root) return true;
    // The slash test keeps /data/game2 from counting as inside /data/game. The index is in range
    // because an equal path has already returned.
    if (resolved.compare(0, root.size(), root) == 0 && resolved[root.size()] == '/') return true;
  }
  return false;
}

// The parent directory of a relative path ("." for a bare name).
std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileConfinement::FileConfinement(const std::vector<std::string>& roots) : previous_(Roots()) {
  std::vector<std::string> resolved;
  for (const std::string& root : roots) {
    std::string real = Resolved(root);
    // "/" is stored as "" so that InsideRoots finds the slash at index 0 of every absolute path.
    if (!real.empty()) resolved.push_back(real == "/" ? "" : real);
  }
  Roots() = resolved;
}

FileConfinement::~FileConfinement() { Roots() = previous_; }

bool IsConfined(const std::string& path) {
  if (Roots().empty() || path.empty() || path[0] == '/') return true;
  bool linked = false;
  for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
    // a/b/c is examined as a, a/b and a/b/c, since a link may stand at any level.
    const std::string prefix = path.substr(0, end);
    struct stat entry;
    if (lstat(prefix.c_str(), &entry) != 0) break;  // nothing further exists
    if (S_ISLNK(entry.st_mode)) {
      if (!InsideRoots(Resolved(prefix))) return false;
      linked = true;
    }
    if (end == std::string::npos) break;
  }
  if (!linked) return true;
  std::string resolved = Resolved(path);
  if (resolved.empty()) resolved = Resolved(Parent(path));  // a file still to be made
  return resolved.empty() || InsideRoots(resolved);
}

}  // namespace kestal
