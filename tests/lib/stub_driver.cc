// A video driver whose every entry point does nothing. Tests link it with a
// version script that hides chosen symbols, to build incomplete drivers. The
// entry points are weak, so a driver built together with it (the recording
// driver) replaces the ones it defines and keeps the rest doing nothing.
#include "platform/DriverExports.h"

template <typename T>
T Nothing() {
  return T();
}

#define KESTAL_STUB(ret, name, params) \
  extern "C" __attribute__((visibility("default"), weak)) ret name params { return Nothing<ret>(); }
KESTAL_DRIVER_OPTIONAL(KESTAL_STUB)
KESTAL_DRIVER_REQUIRED(KESTAL_STUB)
KESTAL_DRIVER_3D(KESTAL_STUB)
