// A video driver plug-in loaded with dlopen, with a pointer per entry point
// of platform/DriverInterface.h (the 3D ones aside) and the names it lacks;
// the built standard32.so and a hidden window to give it.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/DriverInterface.h"

namespace kestal {

struct Driver {
  void* lib = nullptr;
#define KESTAL_TEST_POINTER(ret, name, params) ret(*name) params = nullptr;
  KESTAL_DRIVER_OPTIONAL(KESTAL_TEST_POINTER)
  KESTAL_DRIVER_REQUIRED(KESTAL_TEST_POINTER)
#undef KESTAL_TEST_POINTER
  std::vector<std::string> missing;

  explicit Driver(const std::string& path) {
    lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
#define KESTAL_TEST_LOOKUP(ret, name, params)                              \
  name = reinterpret_cast<ret(*) params>(dlsym(lib, #name));               \
  if (!name) missing.push_back(#name);
    KESTAL_DRIVER_OPTIONAL(KESTAL_TEST_LOOKUP)
    KESTAL_DRIVER_REQUIRED(KESTAL_TEST_LOOKUP)
#undef KESTAL_TEST_LOOKUP
  }
  ~Driver() {
    if (lib) dlclose(lib);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
};

inline const std::string kDriverPath = std::string(KESTAL_BASE_DIR) + "/system/video/standard32.so";

inline SDL_Window* NewWindow() {
  return SDL_CreateWindow("driver test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
}

}  // namespace kestal
