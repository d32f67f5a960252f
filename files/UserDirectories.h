// Where the engine writes. A base directory the engine may write (its build
// tree, or any folder KESTAL_DIRECTORY names) takes every write itself. An
// installed base directory, marked by the file "installed" in it, is
// read-only: the engine's settings then live in the user's configuration
// directory ($XDG_CONFIG_HOME/kestal), and everything the engine and its
// games would write below the base directory goes to the same place below
// the user's data directory ($XDG_DATA_HOME/kestal) instead: saves of
// games/x/ to games/x/save/ there, screenshots to screenshots/, a package's
// files to packages/<name>/.
//
// Paths keep their names: reads look at the user's copy of a file first, a
// directory that only the user's side has can be entered, and listings show
// both sides, so a game finds what it wrote where it wrote it.
#pragma once

#include <string>

namespace kestal {

struct UserDirectories {
  std::string config;  // the engine's settings
  std::string data;    // what games write
};

// The XDG directories of the engine, from XDG_CONFIG_HOME and XDG_DATA_HOME
// when they are absolute, else below the home directory; empty without one.
UserDirectories FindUserDirectories();

// Whether base (a directory) is an installed base directory.
bool IsInstalledBase(const std::string& base);

// Turns the redirection on for the installed base directory base, whose
// writes go below user.data; with an empty base, turns it off. Start-up
// calls it with the base directory once it is current.
void RedirectBaseWrites(const std::string& base, const UserDirectories& user);
// Start-up: redirects the writes of base when it is installed.
void SetUpUserDirectories(const std::string& base);

// The user's configuration directory while writes are redirected, else "".
const std::string& UserConfigDirectory();

// For a host path (absolute, or relative to the current directory) below
// the redirected base directory: the same place on the user's side. Empty
// when the path lies elsewhere or nothing is redirected.
std::string UserCopyOf(const std::string& path);

// The user's copy of path when it exists, else path.
std::string PathForReading(const std::string& path);
// The user's copy of path, its directory made first when the base has that
// directory; path itself when no redirection applies.
std::string PathForWriting(const std::string& path);

}  // namespace kestal
