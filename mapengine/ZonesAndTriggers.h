// The open map's triggers and zones: built when a map opens, their scripts
// run by the per-frame steps and by the script functions, the zone data of
// the map, and the current zone. The script functions of
// script/api/ZonesAndTriggers.cpp call these; where they match a point is
// PlaceIndex's rule.
//
// A player's trigger fires once on arrival: the person is marked with the
// trigger it stands on and the trigger runs again only after the person
// stepped off it (or straight onto another). A zone counts the steps of the
// players moving inside it: each pixel moved in a frame is one step, taken at
// the person's final position, and a zone runs on its first step and then on
// every (reactivate steps)-th. On a repeating map a step across the seam is
// one step: each axis is measured the short way round.
//
// A script that changes the map (ChangeMap, to the same map too) ends the
// walk it was run from: the lists it walked belong to the closed map. The
// change is seen by the map-open counter, not by the map's name.
#pragma once

#include <string>
#include <vector>

#include "mapengine/PlaceIndex.h"
#include "mapengine/ScriptSlot.h"

namespace kestal {

class MapContext;
class MapInput;
class Person;
class Persons;

class ZonesAndTriggers {
 public:
  ZonesAndTriggers(MapContext& context, Persons& persons, MapInput& input)
      : context_(context), persons_(persons), input_(input) {}

  // --- The map engine's steps ---
  bool Build();  // when a map opens: compiles their scripts and indexes them
  void Clear();  // when it closes
  // The trigger step: each player runs the trigger it stepped on, in the
  // order of the input list.
  bool CheckTriggers();
  // The zone steps of a player that moved from (start_x, start_y) in this frame.
  bool StepZones(Person& person, double start_x, double start_y);

  // --- Triggers and zones by position; the layer of a trigger plays no
  // part in the match ---
  bool IsTriggerAt(int x, int y, int layer, bool& found);
  bool ExecuteTrigger(int x, int y, int layer);
  bool AreZonesAt(int x, int y, int layer, bool& found);
  bool ExecuteZones(int x, int y, int layer);
  bool ExecuteZoneScript(int zone);
  bool GetCurrentZone(int& zone);

  // --- The map's zone data (SetZoneLayer changes the data; activation
  // keeps the layer the zone had when the map opened) ---
  bool GetNumZones(int& count);
  bool GetZoneX(int zone, int& x);
  bool GetZoneY(int zone, int& y);
  bool GetZoneWidth(int zone, int& width);
  bool GetZoneHeight(int zone, int& height);
  bool GetZoneLayer(int zone, int& layer);
  bool SetZoneLayer(int zone, int layer);

 private:
  std::string TriggerName(const RuntimeTrigger& t) const;  // "(column, row)"
  bool RunTrigger(int index);
  bool RunZone(int index);
  bool CheckTrigger(Person& person);
  bool NeedZone(const char* function, int zone);

  MapContext& context_;
  Persons& persons_;
  MapInput& input_;
  std::vector<RuntimeTrigger> triggers_;
  std::vector<ScriptSlot> trigger_scripts_;  // triggers_[i]'s script; none for an empty text
  std::vector<RuntimeZone> zones_;
  std::vector<ScriptSlot> zone_scripts_;
  TriggerIndex trigger_index_;
  ZoneIndex zone_index_;
};

}  // namespace kestal
