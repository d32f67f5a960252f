// The engine's side of the video driver: loading the plug-in, the table of its
// entry points, and the screen size. Everything above draws through Video().
#pragma once

#include <string>

#include "platform/DriverInterface.h"

namespace kestal {

struct EngineConfig;

// One pointer per entry point; absent ones are null.
struct DriverTable {
#define KESTAL_DRIVER_POINTER(ret, name, params) ret(*name) params = nullptr;
  KESTAL_DRIVER_WINDOW(KESTAL_DRIVER_POINTER)
  KESTAL_DRIVER_OPTIONAL(KESTAL_DRIVER_POINTER)
  KESTAL_DRIVER_REQUIRED(KESTAL_DRIVER_POINTER)
  KESTAL_DRIVER_3D(KESTAL_DRIVER_POINTER)
#undef KESTAL_DRIVER_POINTER
};

// The loaded driver's entry points.
const DriverTable& Video();
// For putting wrappers in front of the entry points (platform/DrawHash.h).
DriverTable& MutableVideo();
const std::string& VideoDriverName();  // as loaded: "standard32.so"

// Loads system/video/<name> relative to the current directory. A name ending
// in ".dll" loads the file with the same base name and ".so". A driver that
// asks for window flags gets the main window with them in place of `window`.
bool LoadVideoDriver(void* window, const EngineConfig& config);
void UnloadVideoDriver();

// The only caller of InitVideoDriver; a failure is fatal.
bool SetScreenSize(int width, int height);
int GetScreenWidth();
int GetScreenHeight();

bool ToggleFullScreen();  // true when the driver lacks the entry point
void CloseVideoDriver();

// True when the loaded driver has every 3D entry point.
bool HasDriver3D();

}  // namespace kestal
