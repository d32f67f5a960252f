// The map engine's hooks: the update, render and delay scripts and the
// colour mask.
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Binds the Hooks members to script names, so that scripts can set what the map engine runs or
// draws over the map. As with the camera, the table does all the work through MapFunction, and it
// serves both the registration and the reference.
const NativeSpec kHookFunctions[] = {
    MapFunction<&Hooks::SetColorMask>(
        "SetColorMask", "color, frames",
        "Fades the colour drawn over the map to color over frames frames"),
    MapFunction<&Hooks::SetDelayScript>("SetDelayScript", "frames, script",
                                        "Runs the script once, frames frames from now"),
    MapFunction<&Hooks::SetUpdateScript>("SetUpdateScript", "script",
                                         "Sets the script run at the end of every frame"),
    MapFunction<&Hooks::SetRenderScript>(
        "SetRenderScript", "script",
        "Sets the script run after every drawing of the map, to draw over it"),
};

}  // namespace

// Only makes the functions available; no hook is set until a script calls one.
bool RegisterHooksFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kHookFunctions);
}

// The empty list says that the group has no object types.
const GroupReference kHooksReference = {
    "Map engine hooks",
    "Scripts the map engine runs every frame, after drawing or once later, and the colour over "
    "the map",
    kHookFunctions,
    {},
};

}  // namespace kestal
