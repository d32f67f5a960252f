/*
 * Holds the folder names found under games for lookups by count and index, which reflect whatever
 * BuildGamesList last stored.
 */
#include "engine/ShellSteps.h"

#include <vector>

#include "engine/SystemObjects.h"
#include "files/Directory.h"
#include "platform/Window.h"

namespace kestal {
namespace {
std::vector<std::string> g_games;
}

void BuildGamesList() {
  g_games.clear();
  if (!EnterDirectory("games")) return;
  g_games = ListFolders("*");
  LeaveDirectory();
}

int InstalledGameCount() { return int(g_games.size()); }
// at() throws std::out_of_range for an index outside the list, negative ones included.
std::string InstalledGameDirectory(int index) { return g_games.at(size_t(index)); }

void LoadSystemResources() { LoadSystemObjects(); }
void RunBenchmark() {}
void RunPackage(const std::string& path) { FatalError("Could not open package '" + path + "'"); }

}  // namespace kestal
