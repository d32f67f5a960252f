// Trigger and zone functions of the open map. Each converts its arguments and
// calls the MapEngine operation of the same name.
#include "script/api/Reference.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

// Two results are kept apart here: the operation's bool says whether the call went through, and
// found carries the answer. If the call succeeds with found false, the script gets false; if it
// fails, no value is set. The operation is a template argument, so each one yields its own plain
// function for the table.
template <bool (MapEngine::*Test)(int, int, int, bool&)>
void ksPointTest(Call& c) {
  if (!c.AtLeast(3)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2);
  bool found = false;
  // The lambda writes found by reference, which is read as soon as WithMap returns.
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Test)(x, y, layer, found); }))
    c.ReturnBool(found);
}

template <bool (MapEngine::*Run)(int, int, int)>
void ksPointRun(Call& c) {
  if (!c.AtLeast(3)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2);
  // The operation's result is not passed on, as these functions return no value to the script.
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Run)(x, y, layer); });
}

// Functions taking a point use the two templates above; those with a single zone argument or an
// integer result use the helpers from MapCalls.h. The count 3 has to match AtLeast(3) in the
// templates.
const NativeSpec kZoneFunctions[] = {
    {"IsTriggerAt", Native<ksPointTest<&MapEngine::IsTriggerAt>>, 3, "x, y, layer",
     "Returns whether a trigger stands at map pixel (x, y)"},
    {"ExecuteTrigger", Native<ksPointRun<&MapEngine::ExecuteTrigger>>, 3, "x, y, layer",
     "Runs the script of the trigger at map pixel (x, y)"},
    {"AreZonesAt", Native<ksPointTest<&MapEngine::AreZonesAt>>, 3, "x, y, layer",
     "Returns whether a zone of the layer covers map pixel (x, y)"},
    {"ExecuteZones", Native<ksPointRun<&MapEngine::ExecuteZones>>, 3, "x, y, layer",
     "Runs the scripts of every zone of the layer covering map pixel (x, y)"},
    {"ExecuteZoneScript", Native<ksMapOfInt<&MapEngine::ExecuteZoneScript>>, 1, "zone",
     "Runs the zone's script"},
    {"GetCurrentZone", Native<ksMapInt<&MapEngine::GetCurrentZone>>, 0, "",
     "Returns the index of the zone whose script is running"},
};

}  // namespace

bool RegisterZonesFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kZoneFunctions);
}

const GroupReference kZonesReference = {
    "Triggers and zones",
    "Running the open map's trigger and zone scripts by position",
    kZoneFunctions,
    {},
};

}  // namespace kestal
