// Program entry: brings the platform services up in a fixed order, runs the
// shell and tears everything down in the reverse order. A start-up failure
// shows its message, undoes what was started and still returns 0.
#include <unistd.h>

#include <ctime>
#include <string>

#include "engine/Shell.h"
#include "engine/StartUp.h"
#include "files/Directory.h"
#include "files/UserDirectories.h"
#include "platform/Console.h"
#include "platform/EngineConfig.h"
#include "platform/Flip.h"
#include "platform/Input.h"
#include "platform/Outside.h"
#include "platform/Random.h"
#include "platform/RunawayGuard.h"
#include "platform/VideoDriver.h"
#include "platform/Window.h"
#include "platform/audio/Audio.h"
#include "platform/network/Network.h"

using namespace kestal;

namespace {

EngineConfig g_config;

// Undone in reverse: each stage knows how far start-up got.
enum class Stage { kNothing, kWindow, kVideo, kAudio, kInput, kNetwork };

// Each test also holds for later stages, so the calls fall through in reverse order.
// Undo(Stage::kAudio) closes audio, unloads the video driver and destroys the window, but leaves
// input and network alone.
void Undo(Stage reached) {
  if (reached >= Stage::kNetwork) CloseNetwork();
  if (reached >= Stage::kInput) CloseInput();
  if (reached >= Stage::kAudio) CloseAudio();
  if (reached >= Stage::kVideo) UnloadVideoDriver();
  if (reached >= Stage::kWindow) DestroyMainWindow();
}

// Undoes first, so the message appears after the main window is gone; the 0 is what main returns.
int Fail(const char* message, Stage reached) {
  Undo(reached);
  ShowMessageBox(message);
  return 0;
}

// Registered through SetTeardown. It closes the same services as a full Undo, except that it does
// not destroy the main window.
void Teardown() {
  outside::Finish();
  CloseNetwork();
  CloseInput();
  CloseAudio();
  UnloadVideoDriver();
}

}  // namespace

int main(int argc, char** argv) {
  SeedRandom(unsigned(std::time(nullptr)));
  // Must be read before chdir, which replaces the directory that relative package paths are
  // resolved against.
  const std::string started_in = GetCurrentDirectoryPath();
  if (chdir(GetBaseDirectory().c_str()) != 0)
    return Fail("Error: Could not enter the base directory", Stage::kNothing);
  SetUpUserDirectories(GetCurrentDirectoryPath());
  const std::string screenshots = GetCurrentDirectoryPath() + "/screenshots";

  LoadEngineConfig(g_config);
  // An empty driver name marks a missing configuration. The configuration program gets one chance
  // to supply it before start-up gives up.
  if (g_config.video_driver.empty()) {
    ShowMessageBox("Kestal configuration not found.\nKestal will now run config.exe");
    if (!RunConfigProgram()) return Fail("Could not run config.exe", Stage::kNothing);
    LoadEngineConfig(g_config);
    if (g_config.video_driver.empty()) return Fail("Could not load configuration", Stage::kNothing);
  }

  if (!RegisterWindowClass())
    return Fail("Error: Could not register the window class", Stage::kNothing);
  if (!CreateMainWindow()) return Fail("Error: Could not create the window", Stage::kNothing);
  SetTeardown(Teardown);
  // From here on, Fail is given the last stage that succeeded, not the one that failed: a failing
  // video driver passes kWindow, so only the window is undone.
  if (!LoadVideoDriver(MainWindow(), g_config))
    return Fail("Error: Could not initialize video subsystem", Stage::kWindow);
  InitFlip(g_config, screenshots);
  if (!OpenAudio(g_config))
    return Fail("Error: Could not initialize audio subsystem", Stage::kVideo);
  if (!InitInput(g_config))
    return Fail("Error: Could not initialize input subsystem", Stage::kAudio);
  SwitchConsole(g_config.console);
  SetRunawayLimitMs(g_config.runaway_limit_ms);
  // Without permission InitNetwork is skipped and start-up goes on; the final Undo still calls
  // CloseNetwork.
  if (g_config.network_allowed && !InitNetwork())
    return Fail("Error: Could not initialize network subsystem", Stage::kInput);

  PumpMessages();
  RunShell(argc, argv, started_in);
  PumpMessages();

  // Finished while the services are still up, in the same order as in Teardown.
  outside::Finish();
  Undo(Stage::kNetwork);
  return outside::ExitCode(0);
}
