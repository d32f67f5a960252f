// The installed games: every folder below games/ whose game.kgm has a name.
#pragma once

#include <string>
#include <vector>

namespace kestal {

struct GameInfo {
  std::string name;
  std::string directory;  // folder name below games/
  std::string author;
  std::string description;
};

using GamesList = std::vector<GameInfo>;

// Scans games/ below the current directory (the base directory at start-up)
// and keeps the result, sorted by name without regard to ASCII case, as the
// process's list. A missing games/ gives an empty list.
const GamesList& LoadGamesList();

// The list made by the last LoadGamesList (empty before the first).
const GamesList& InstalledGames();

}  // namespace kestal
