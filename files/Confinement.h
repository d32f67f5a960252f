// Where a running game's files may lead. A game directory may ship symbolic
// links; one that leads out of the game must not take the game's reads,
// writes or listings with it.
//
// While a FileConfinement lives (one per game), every relative path given to
// the disk file system, to EnterDirectory, to a log or to an atomic write is
// walked component by component from the current directory. A symbolic link
// on the way must resolve inside one of the roots (the game's directory and
// the base directory's common/); a dangling link, whose target a write would
// create, is refused; and a path that passes through a link must, followed to
// its end (".." steps included), still end inside a root. Paths without links
// are left to their callers' name rules, and absolute paths are the engine's
// own.
#pragma once

#include <string>
#include <vector>

namespace kestal {

class FileConfinement {
 public:
  // Roots are directories; those that do not exist are left out.
  explicit FileConfinement(const std::vector<std::string>& roots);
  ~FileConfinement();
  FileConfinement(const FileConfinement&) = delete;
  FileConfinement& operator=(const FileConfinement&) = delete;

 private:
  std::vector<std::string> previous_;
};

// False when a confinement is in force and path (a host path) leaves it.
bool IsConfined(const std::string& path);

}  // namespace kestal
