// The installed games, read once at start-up from games/<folder>/game.kgm.
#include "engine/GamesList.h"

#include <algorithm>

#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"

namespace kestal {
namespace {

// Built on first use and shared by both public functions, so a reload also changes what earlier
// references show.
GamesList& List() {
  static GamesList list;
  return list;
}

// ASCII letters fold to one case; other bytes compare as they are.
unsigned char Fold(char c) {
  // Unsigned, so bytes above 127 sort after ASCII even where char is signed. 'B' is 66 and folds
  // to 98, the same as 'b'.
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool NameLess(const GameInfo& a, const GameInfo& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

}  // namespace

const GamesList& LoadGamesList() {
  GamesList& list = List();
  list.clear();
  if (!EnterDirectory("games")) return list;
  for (const std::string& folder : ListFolders("*")) {
    if (!EnterDirectory(folder)) continue;
    ConfigFile kgm;
    kgm.Load("game.kgm", &DiskFileSystem());
    GameInfo info;
    // The empty default makes a missing name fail the check below, which runs after LeaveDirectory
    // so that skipped folders are left too.
    info.name = kgm.ReadString("", "name", "");
    info.directory = folder;
    info.author = kgm.ReadString("", "author", "Unknown");
    info.description = kgm.ReadString("", "description", "");
    LeaveDirectory();
    if (!info.name.empty()) list.push_back(info);
  }
  LeaveDirectory();
  // Stable, so names that differ only in case, such as "Maze" and "maze", keep the order
  // ListFolders gave.
  std::stable_sort(list.begin(), list.end(), NameLess);
  return list;
}

const GamesList& InstalledGames() { return List(); }

}  // namespace kestal
