// The 3D extension: the video driver's projective mode and 3D camera, and
// the projective map render. Each function needs its driver entry point and
// otherwise fails with "<Name>() requires different video driver."; the ones
// with arguments convert them first, the others look at once.
#include "mapengine/ProjectiveRenderer.h"
#include "platform/VideoDriver.h"
#include "script/api/Reference.h"
#include "script/api/MapBinder.h"

namespace kestal {
namespace {

// Script calls are passed on to function pointers in the table that Video() returns, and the
// projective map render goes to the map engine. NeedDriver stands between the two: it reports a
// missing entry point under the calling function's own name and hands the flag back, so one
// condition both guards the call and raises the error. The setters share one template body and the
// getters another, with the driver member as template argument. The table at the end ties script
// names to these instances.
bool NeedDriver(Call& c, bool present) {
  if (!present) c.Error(c.Name() + "() requires different video driver.");
  return present;
}

void ksSwitchProjectMode(Call& c) {
  if (!c.AtLeast(1)) return;
  const int mode = c.Int(0);
  // The ok() test comes first, so a failed conversion keeps its own error and the driver is not
  // looked at. The mode goes on as converted, with no range check here.
  if (c.ok() && NeedDriver(c, Video().SwitchProjectiveMode)) Video().SwitchProjectiveMode(mode);
}

// Set points to a member of DriverTable that is itself a function pointer. Video().*Set therefore
// reads the current driver's entry, which may be null, and the call needs the outer parentheses
// because .* binds less tightly than a call.
template <void (*const DriverTable::*Set)(double, double, double)>
void ksSet3D(Call& c) {
  if (!c.AtLeast(3)) return;
  const double x = c.Double(0), y = c.Double(1), z = c.Double(2);
  if (c.ok() && NeedDriver(c, Video().*Set)) (Video().*Set)(x, y, z);
}

template <double (*const DriverTable::*Get)()>
void ksGet3D(Call& c) {
  if (NeedDriver(c, Video().*Get)) c.ReturnDouble((Video().*Get)());
}

void ksPRenderMap(Call& c) {
  // The test is CanRenderProjective() instead of one table entry, and it runs before MapCall, so
  // an unsuitable driver is reported ahead of anything MapCall itself may report.
  if (NeedDriver(c, CanRenderProjective())) MapCall<&MapEngine::PRenderMap>(c);
}

// The number in a row matches the count its function asks for through AtLeast. Another setter of
// three doubles or getter of one needs just a row here, naming its driver member.
const NativeSpec kProjectionFunctions[] = {
    {"SwitchProjectMode", Native<ksSwitchProjectMode>, 1, "mode",
     "Switches the video driver's 3D depth test on (1) or off (0); needs a 3D video driver"},
    {"Set3DCameraPosition", Native<ksSet3D<&DriverTable::Set3DCameraPositionDr>>, 3, "x, y, z",
     "Places the 3D camera at (x, y, z); needs a 3D video driver"},
    {"Set3DCameraAngles", Native<ksSet3D<&DriverTable::Set3DCameraAnglesDr>>, 3, "x, y, z",
     "Sets the 3D camera's angles about x, y and z; needs a 3D video driver"},
    {"Get3DCameraX", Native<ksGet3D<&DriverTable::Get3DCameraXDr>>, 0, "",
     "Returns the 3D camera's x; needs a 3D video driver"},
    {"Get3DCameraY", Native<ksGet3D<&DriverTable::Get3DCameraYDr>>, 0, "",
     "Returns the 3D camera's y; needs a 3D video driver"},
    {"Get3DCameraZ", Native<ksGet3D<&DriverTable::Get3DCameraZDr>>, 0, "",
     "Returns the 3D camera's z; needs a 3D video driver"},
    {"Get3DCameraAngleX", Native<ksGet3D<&DriverTable::Get3DCameraAngleXDr>>, 0, "",
     "Returns the 3D camera's angle about x; needs a 3D video driver"},
    {"Get3DCameraAngleY", Native<ksGet3D<&DriverTable::Get3DCameraAngleYDr>>, 0, "",
     "Returns the 3D camera's angle about y; needs a 3D video driver"},
    {"Get3DCameraAngleZ", Native<ksGet3D<&DriverTable::Get3DCameraAngleZDr>>, 0, "",
     "Returns the 3D camera's angle about z; needs a 3D video driver"},
    {"PRenderMap", Native<ksPRenderMap>, 0, "",
     "Draws the open map with its tiles in 3D around the 3D camera; needs a 3D video driver"},
};

}  // namespace

bool RegisterProjectionFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kProjectionFunctions);
}

const GroupReference kProjectionReference = {
    "The 3D extension",
    "Entry points of a 3D video driver; kestal_gl.so has them, with positions in the game's units "
    "and angles in degrees (README), and other drivers report that a different one is needed",
    kProjectionFunctions,
    {},
};

}  // namespace kestal
