// Loading the video driver plug-in and setting the screen mode. Every entry
// point is looked up once at load; a driver missing a required one is refused.
#include "platform/VideoDriver.h"

#include <dlfcn.h>

#include <cstdio>

#include "files/UserDirectories.h"
#include "platform/EngineConfig.h"
#include "platform/Outside.h"
#include "platform/Window.h"

namespace kestal {
namespace {

DriverTable g_table;
void* g_library = nullptr;
void* g_window = nullptr;
int g_width = 0, g_height = 0;
std::string g_name;

// An engine.ini written for another host names "x.dll": load "x.so".
std::string HostDriverName(const std::string& name) {
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
    return name.substr(0, name.size() - 4) + ".so";
  return name;
}

template <typename F>
bool Resolve(F& pointer, const char* name) {
  pointer = reinterpret_cast<F>(dlsym(g_library, name));
  return pointer != nullptr;
}

// Looks up every entry point; true when all the required ones exist.
bool ResolveAll() {
  bool required = true;
#define KESTAL_RESOLVE_REQUIRED(ret, name, params) required &= Resolve(g_table.name, #name);
#define KESTAL_RESOLVE_OTHER(ret, name, params) Resolve(g_table.name, #name);
  KESTAL_DRIVER_REQUIRED(KESTAL_RESOLVE_REQUIRED)
  KESTAL_DRIVER_WINDOW(KESTAL_RESOLVE_OTHER)
  KESTAL_DRIVER_OPTIONAL(KESTAL_RESOLVE_OTHER)
  KESTAL_DRIVER_3D(KESTAL_RESOLVE_OTHER)
#undef KESTAL_RESOLVE_REQUIRED
#undef KESTAL_RESOLVE_OTHER
  return required;
}

// Gives a driver that asks for window flags the main window with them, then
// lets it attach to the window it draws in.
bool HandOverWindow() {
  if (g_table.RequestWindowFlags) {
    if (!RequireMainWindowFlags(g_table.RequestWindowFlags())) return false;
    g_window = MainWindow();
  }
  return !g_table.AttachWindow || g_table.AttachWindow(g_window);
}

void Unload() {
  if (g_library) dlclose(g_library);
  g_library = nullptr;
  g_table = DriverTable{};
}

}  // namespace

const DriverTable& Video() { return g_table; }
DriverTable& MutableVideo() { return g_table; }
const std::string& VideoDriverName() { return g_name; }

bool HasDriver3D() {
  bool all = true;
#define KESTAL_CHECK_3D(ret, name, params) all = all && g_table.name != nullptr;
  KESTAL_DRIVER_3D(KESTAL_CHECK_3D)
#undef KESTAL_CHECK_3D
  return all;
}

bool LoadVideoDriver(void* window, const EngineConfig& config) {
  g_window = window;
  const std::string name = HostDriverName(config.video_driver);
  g_name = name;
  const std::string path = "system/video/" + name;
  g_library = dlopen(PathForReading("./" + path).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!g_library) {
    std::printf("LoadLibrary() failed: '%s'\n", path.c_str());
    return false;
  }
  if (!ResolveAll()) {
    std::printf("Couldn't get all entry points\n");
    Unload();
    return false;
  }
  if (name == "kestal_gl.so" && !HasDriver3D()) {
    std::printf("Couldn't get all entry points for 3d functions\n");
    Unload();
    return false;
  }
  if (!HandOverWindow()) {
    Unload();
    return false;
  }
  return true;
}

void UnloadVideoDriver() {
  if (!g_library) return;
  CloseVideoDriver();
  if (g_table.DetachWindow) g_table.DetachWindow();
  Unload();
  g_width = g_height = 0;
}

bool SetScreenSize(int width, int height) {
  outside::ScreenSize(width, height);
  if (width == g_width && height == g_height) return true;
  if (g_width != 0 || g_height != 0) CloseVideoDriver();
  g_width = width, g_height = height;
  if (!g_table.InitVideoDriver || !g_table.InitVideoDriver(g_window, width, height))
    FatalError(
        "Could not switch resolutions.  Try configuring\nKestal to run in a window "
        "(non-fullscreen.)");
  return true;
}

int GetScreenWidth() { return g_width; }
int GetScreenHeight() { return g_height; }

bool ToggleFullScreen() { return g_table.ToggleFullScreen ? g_table.ToggleFullScreen() : true; }

void CloseVideoDriver() {
  if (g_table.CloseVideoDriver) g_table.CloseVideoDriver();
}

}  // namespace kestal
