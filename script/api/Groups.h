// The function groups of the script API, one X(Name) per file in script/api/
// that defines global functions. Each expands to the group's register
// function `bool Register<Name>Functions(JSContext*, JS::HandleObject global)`,
// defined at the end of that file, and to its function reference entry
// k<Name>Reference (script/api/Reference.h). The host calls them in this
// order, then defines the constants. To add a group, add its line here.
#pragma once

#include <jsapi.h>

#define KESTAL_SCRIPT_GROUPS(X) \
  X(System)                     \
  X(Input)                      \
  X(Drawing)                    \
  X(Colors)                     \
  X(Images)                     \
  X(Surfaces)                   \
  X(Fonts)                      \
  X(WindowStyles)               \
  X(Sound)                      \
  X(Spritesets)                 \
  X(Animations)                 \
  X(ScriptLoading)              \
  X(Files)                      \
  X(ByteArray)                  \
  X(Network)                    \
  X(MapEngine)                  \
  X(Hooks)                      \
  X(Camera)                     \
  X(MapInput)                   \
  X(MapLayers)                  \
  X(ZonesAndTriggers)           \
  X(MapObjects)                 \
  X(Persons)                    \
  X(Projection)                 \
  X(Console)                    \
  X(Testing)

namespace kestal {
#define KESTAL_DECLARE_GROUP(name) bool Register##name##Functions(JSContext* cx, JS::HandleObject global);
KESTAL_SCRIPT_GROUPS(KESTAL_DECLARE_GROUP)
#undef KESTAL_DECLARE_GROUP

bool DefineConstants(JSContext* cx, JS::HandleObject global);
}  // namespace kestal
