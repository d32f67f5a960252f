// Trigger and zone functions of the open map: running them by position, the
// current zone, and the zones' data.
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

using Zones = ZonesAndTriggers;

// Each row binds a member function of the map's zones and triggers to a script name through
// MapFunction, so there are no handwritten wrappers here. The quoted name is what scripts call;
// renaming the C++ method leaves it unchanged. The argument text is written by hand and must be
// kept in step with the method's parameters. The same table feeds registration and the reference.
const NativeSpec kZoneFunctions[] = {
    MapFunction<&Zones::IsTriggerAt>("IsTriggerAt", "x, y, layer",
                                     "Returns whether a trigger stands at map pixel (x, y)"),
    MapFunction<&Zones::ExecuteTrigger>("ExecuteTrigger", "x, y, layer",
                                        "Runs the script of the trigger at map pixel (x, y)"),
    MapFunction<&Zones::AreZonesAt>("AreZonesAt", "x, y, layer",
                                    "Returns whether a zone of the layer covers map pixel (x, y)"),
    MapFunction<&Zones::ExecuteZones>(
        "ExecuteZones", "x, y, layer",
        "Runs the scripts of every zone of the layer covering map pixel (x, y)"),
    MapFunction<&Zones::ExecuteZoneScript>("ExecuteZoneScript", "zone", "Runs the zone's script"),
    MapFunction<&Zones::GetCurrentZone>("GetCurrentZone", "",
                                        "Returns the index of the zone whose script is running"),
    MapFunction<&Zones::GetNumZones>("GetNumZones", "",
                                     "Returns the number of zones of the open map"),
    MapFunction<&Zones::GetZoneX>("GetZoneX", "zone", "Returns the zone's left edge in pixels"),
    MapFunction<&Zones::GetZoneY>("GetZoneY", "zone", "Returns the zone's top edge in pixels"),
    MapFunction<&Zones::GetZoneWidth>("GetZoneWidth", "zone", "Returns the zone's width in pixels"),
    MapFunction<&Zones::GetZoneHeight>("GetZoneHeight", "zone",
                                       "Returns the zone's height in pixels"),
    MapFunction<&Zones::GetZoneLayer>("GetZoneLayer", "zone", "Returns the zone's layer"),
    MapFunction<&Zones::SetZoneLayer>(
        "SetZoneLayer", "zone, layer",
        "Sets the layer the map data gives the zone (activation keeps the layer it had when the "
        "map opened)"),
};

}  // namespace

// Hands the result of DefineFunctions to the caller, so a false return means the zone functions
// could not all be defined.
bool RegisterZonesAndTriggersFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kZoneFunctions);
}

// The empty last member means this group brings no object classes; the reference then shows just
// its function table, since WriteGroup's loop over classes has nothing to visit.
const GroupReference kZonesAndTriggersReference = {
    "Triggers and zones",
    "Running the open map's trigger and zone scripts by position, and the zones' data",
    kZoneFunctions,
    {},
};

}  // namespace kestal
