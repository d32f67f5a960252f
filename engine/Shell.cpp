// The command line. Options are compared exactly and examined in order; each
// argument is looked at as an option, including the ones that follow -game,
// -parameters and -package. -version and -help stop the parsing; a package
// named by -package (or a first argument ending in .kpk) runs after parsing
// whatever else ran; with nothing run, the default game runs: the only
// installed game, else the start-up game. The engine's own options for
// recorded and scripted runs are taken out first (engine/Playback.h).
#include "engine/Shell.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Benchmark.h"
#include "engine/GameIdentity.h"
#include "engine/GamesList.h"
#include "engine/Launch.h"
#include "engine/Playback.h"
#include "engine/SystemObjects.h"
#include "files/Directory.h"
#include "files/Package.h"
#include "platform/Outside.h"
#include "platform/Window.h"

namespace kestal {
namespace {

constexpr char kBuildDate[] = __DATE__;  // "Mmm dd yyyy", day padded with a space

void PrintVersion() { std::printf("kestal engine %s [%s]\n", KESTAL_VERSION, kBuildDate); }

void PrintHelp() {
  std::printf("engine.exe -benchmark\n");
  std::printf("engine.exe -game \"game_folder\"\n");
  std::printf("engine.exe -game \"game_folder\" -parameters=\"...\"\n");
  std::printf("engine.exe -package \"game_package.kpk\"\n");
  std::printf("engine.exe -version\n");
  std::printf("engine.exe -help\n");
}

bool EndsWithKpk(const std::string& arg) {
  return arg.size() >= 4 && strcasecmp(arg.c_str() + arg.size() - 4, ".kpk") == 0;
}

// The text after the first "-parameters" among argv[0..argc-2], or "".
std::string LaunchParameters(int argc, char** argv) {
  for (int i = 0; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "-parameters") return argv[i + 1];
  return "";
}

// The part of a package path after its last '/' (or, without one, '\').
std::string PackageName(const std::string& path) {
  size_t cut = path.rfind('/');
  if (cut == std::string::npos) cut = path.rfind('\\');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A package game writes below packages/<name>/ in the base directory. A
// relative path is the base directory's; a package given on a terminal
// ("kestal mygame.kpk") is found where the engine was started.
void RunPackage(const std::string& path, const std::string& started_in) {
  const std::string failure = "Could not open package '" + path + "'";
  std::unique_ptr<PackageFileSystem> package = OpenPackage(path, true);
  if (!package && !path.empty() && path[0] != '/' && !started_in.empty())
    package = OpenPackage(started_in + "/" + path, true);
  if (!package) FatalError(failure);
  const std::string name = PackageName(path);
  if (outside::Active()) outside::Game(name, GameFileHash(path));
  MakeDirectory("packages");
  if (!EnterDirectory("packages")) FatalError(failure);
  MakeDirectory(name);
  // A name such as ".." must not lead the game's files out of packages/.
  if (name == "." || name == ".." || !EnterDirectory(name)) FatalError(failure);
  RunPackageGame(*package);
  LeaveDirectory();
  LeaveDirectory();
}

void RunGameInGames(const std::string& game, const std::string& parameters) {
  if (!EnterDirectory("games")) FatalError("Could not enter 'games' directory");
  RunGameStack(game, parameters);
  LeaveDirectory();
}

}  // namespace

void RunShell(int given_argc, char** given_argv, const std::string& started_in) {
  const GamesList& games = LoadGamesList();
  LoadSystemObjects();

  std::vector<std::string> command_line =
      StartPlayback(std::vector<std::string>(given_argv, given_argv + given_argc));
  std::vector<char*> pointers;
  for (std::string& a : command_line) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const int argc = int(command_line.size());
  char** argv = pointers.data();

  bool run_default = true;
  int package_index = -1;
  for (int w = 1; w < argc; ++w) {
    const std::string arg = argv[w];
    if (arg == "-benchmark") {
      RunBenchmark();
      run_default = false;
    } else if (arg == "-game" && w + 1 < argc) {
      RunGameInGames(argv[w + 1], LaunchParameters(argc, argv));
      run_default = false;
    } else if (arg == "-package" && w + 1 < argc) {
      package_index = w + 1;
    } else if (arg == "-version") {
      PrintVersion();
      run_default = false;
      break;
    } else if (arg == "-help") {
      PrintHelp();
      run_default = false;
      break;
    } else if (w == 1 && EndsWithKpk(arg)) {
      package_index = 1;
    }
  }
  std::fflush(stdout);

  if (package_index >= 0) {
    RunPackage(argv[package_index], started_in);
    return;
  }
  if (!run_default) return;
  if (games.size() == 1)
    RunGameInGames(games[0].directory, "");
  else
    RunGameStack("startup", "");
}

}  // namespace kestal
