// Launching games. A game started with ExecuteGame runs next; when it ends
// without starting another, the game that started it runs again from its
// beginning with its own parameters (the launch stack). RestartGame runs the
// same directory again with a new script runtime. Script errors end a run
// with the error screen, never the process. With the console switched on,
// F5 restarts the running game by hand, a package's too; the console is
// served at every flip of a run.
#include "engine/Launch.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/ErrorScreen.h"
#include "engine/GameEngine.h"
#include "engine/GameIdentity.h"
#include "engine/IScriptHost.h"
#include "engine/Overlay.h"
#include "files/ConfigFile.h"
#include "files/DefaultFileSystem.h"
#include "files/Directory.h"
#include "graphics/KFont.h"
#include "mapengine/MapEngine.h"
#include "platform/Console.h"
#include "platform/Flip.h"
#include "platform/Input.h"
#include "platform/Outside.h"
#include "platform/RunawayGuard.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"
#include "platform/audio/Audio.h"

namespace kestal {
namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
constexpr size_t kTitleLength = 124;

void DrainKeys() {
  while (AreKeysLeft()) GetKey();
}

std::string WindowTitle(const std::string& name) {
  std::string title = name.empty() ? "Kestal " KESTAL_VERSION : name + " - Kestal " KESTAL_VERSION;
  if (title.size() > kTitleLength) title.resize(kTitleLength);
  return title;
}

// A string literal holding text.
std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    if (c == '\r') {
      quoted += "\\r";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

// game() for no parameters; game(<parameters>) when they form an argument
// list; otherwise the parameters reach game() as one string.
std::string EntryCall(IScriptHost& host, const std::string& parameters) {
  if (parameters.empty()) return "game()";
  const std::string direct = "game(" + parameters + ")";
  return host.IsValidSource(direct) ? direct : "game(" + Quote(parameters) + ")";
}

void SwitchOffProjection() {
  if (Video().SwitchProjectiveMode) Video().SwitchProjectiveMode(0);
}

// Why sound is off, said once when the first game starts, so that -version
// and -help print only themselves.
void ReportAudioNotice() {
  static bool reported = false;
  if (reported || AudioNotice().empty()) return;
  reported = true;
  std::fprintf(stderr, "%s\n", AudioNotice().c_str());
}

// Evaluates the lines typed into the console since the last flip, then
// draws the overlay.
void ServeConsole(IScriptHost& host, const KFONT* font) {
  for (const std::string& line : TakeConsoleCommands()) {
    ConsoleWrite(ConsoleLevel::kInput, "", line);
    bool failed = false;
    const std::string shown = host.EvaluateConsoleLine(line, failed);
    if (failed || !shown.empty())
      ConsoleWrite(failed ? ConsoleLevel::kError : ConsoleLevel::kResult, "", shown);
  }
  DrawConsoleOverlay(font);
}

// F5 reaches the game that runs now.
class RestartKey {
 public:
  explicit RestartKey(GameEngine& engine) {
    SetRestartKeyHandler([&engine] { engine.RestartByHand(); });
  }
  ~RestartKey() { SetRestartKeyHandler(nullptr); }
  RestartKey(const RestartKey&) = delete;
  RestartKey& operator=(const RestartKey&) = delete;
};

}  // namespace

// The host makes the run's stop request, which ends the script and the map
// engine; the game stop ends the waits a script may be in.
void GameEngine::RestartByHand() {
  restart_ = true;
  restarted_by_hand_ = true;
  RequestGameStop();
  if (host_) host_->StopFromOutside();
}

std::string GameEngine::Run() {
  const std::unique_ptr<IScriptHost> run_host = CreateScriptHost(*this);
  IScriptHost& host = *run_host;
  host_ = &host;
  MapEngine map_engine(*this, fs_);  // destroyed first: it holds the host's scripts
  map_engine_ = &map_engine;
  restart_ = false;
  restarted_by_hand_ = false;
  next_game_.clear();
  ClearGameStop();

  ConfigFile kgm;
  if (!kgm.Load("game.kgm", &fs_)) {
    // The error needs a screen and a font, so the run gets the defaults.
    SetScreenSize(kDefaultWidth, kDefaultHeight);
    CreateGameSystemObjects(system_copies);
    ShowErrorScreen("Unable to load game.kgm", system_copies.font.get());
    DestroyGameSystemObjects(system_copies);
    map_engine_ = nullptr;
    host_ = nullptr;
    return std::string();
  }
  int width = kgm.ReadInt("", "screen_width", kDefaultWidth);
  int height = kgm.ReadInt("", "screen_height", kDefaultHeight);
  if (width <= 0) width = kDefaultWidth;
  if (height <= 0) height = kDefaultHeight;
  SetScreenSize(width, height);
  Video().DrawRectangle(0, 0, width, height, RGBA{0, 0, 0, 255});
  SetWindowTitle(WindowTitle(kgm.ReadString("", "name", "")));

  CreateGameSystemObjects(system_copies);
  const KFONT* font = system_copies.font.get();
  SetCounterDrawer([font](const std::string& text) { font->drawText(0, 0, text, kOpaqueWhite); });
  SetFlipOverlay([&host, font] { ServeConsole(host, font); });

  // Top-level code that called Exit, ExecuteGame or RestartGame asked for
  // the run to end, so game() is not started.
  const std::string script = kgm.ReadString("", "script", "");
  if (script.empty()) {
    ShowErrorScreen("No game script set.  Choose one from the editor.", system_copies.font.get());
  } else if (!host.EvaluateFile("scripts/" + script, fs_)) {
    ShowErrorScreen(host.GetError(), system_copies.font.get());
  } else if (!stop_.Requested() && !host.Evaluate(EntryCall(host, parameters_), nullptr)) {
    ShowErrorScreen(host.GetError(), system_copies.font.get());
  }

  SetFlipOverlay(nullptr);
  SetCounterDrawer(nullptr);
  DestroyGameSystemObjects(system_copies);
  map_engine_ = nullptr;
  host_ = nullptr;
  evaluated_scripts_.clear();
  evaluated_system_scripts_.clear();
  return next_game_;
}

namespace {

// One game directory, with its restarts; returns the next game to run.
std::string RunGameDirectory(const std::string& directory, const std::string& parameters) {
  std::printf("Game: \"%s\"\n", directory.c_str());
  std::printf("Parameters: \"%s\"\n", parameters.c_str());
  std::fflush(stdout);
  if (!EnterDirectory(directory)) FatalError("Could not open game...\n'" + directory + "'");
  if (outside::Active()) outside::Game(directory, GameDirectoryHash("."));
  std::string next;
  {
    GameEngine engine(DiskFileSystem(), &GetSystemObjects(), InstalledGames(),
                      SystemScriptsDirectory(), parameters);
    RestartKey restart_key(engine);
    bool restart = false;
    do {
      next = engine.Run();
      restart = engine.RestartRequested();
      DrainKeys();
    } while (restart);
  }
  LeaveDirectory();
  return next;
}

}  // namespace

void RunGameStack(const std::string& directory, const std::string& parameters) {
  ReportAudioNotice();
  SwitchOffProjection();
  std::vector<std::pair<std::string, std::string>> stack;
  stack.emplace_back(directory, parameters);
  while (!stack.empty()) {
    std::pair<std::string, std::string> top = stack.back();
    stack.pop_back();
    const std::string next = RunGameDirectory(top.first, top.second);
    if (!next.empty()) {
      stack.push_back(top);
      stack.emplace_back(next, std::string());
    }
  }
}

void RunPackageGame(IFileSystem& package) {
  ReportAudioNotice();
  GameEngine engine(package, &GetSystemObjects(), InstalledGames(), SystemScriptsDirectory(), "");
  RestartKey restart_key(engine);
  do {
    engine.Run();
    DrainKeys();
  } while (engine.RestartedByHand());  // the script's own RestartGame ends a package run
}

}  // namespace kestal
