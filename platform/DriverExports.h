// Included by every video driver before its entry points: declares each one
// of the lists in platform/DriverInterface.h with C linkage and exported. A
// definition whose return or parameter types drift from the list the loader
// uses then fails to compile instead of failing at run time.
#pragma once

#include "platform/DriverInterface.h"

#define KESTAL_DRIVER_DECLARE(ret, name, params) \
  extern "C" __attribute__((visibility("default"))) ret name params;
KESTAL_DRIVER_WINDOW(KESTAL_DRIVER_DECLARE)
KESTAL_DRIVER_OPTIONAL(KESTAL_DRIVER_DECLARE)
KESTAL_DRIVER_REQUIRED(KESTAL_DRIVER_DECLARE)
KESTAL_DRIVER_3D(KESTAL_DRIVER_DECLARE)
#undef KESTAL_DRIVER_DECLARE
