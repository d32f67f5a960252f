// A video driver plug-in loaded with dlopen, with a pointer per entry point
// of platform/DriverInterface.h (the 3D ones aside) and the names it lacks.
#pragma once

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
};

}  // namespace kestal
