/*
 * Compiles the scripts of a map's triggers and zones, indexes the places by position, and runs the
 * scripts as players move or when another script asks. Each place and its script sit at the same
 * index of two parallel lists, so one lookup yields both. A script may open another map, which
 * rebuilds these lists in the middle of a walk; the walks therefore compare context_.opened before
 * and after a run and find persons again by id. A false return means failure, while a walk cut
 * short by a map change still returns true.
 */
#include "mapengine/ZonesAndTriggers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "mapengine/MapContext.h"
#include "mapengine/MapInput.h"
#include "mapengine/Numbers.h"
#include "mapengine/Persons.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

std::string ZoneName(const RuntimeZone& z) {
  return "(" + std::to_string(z.x1) + ", " + std::to_string(z.y1) + ") -> (" +
         std::to_string(z.x2) + ", " + std::to_string(z.y2) + ")";
}

// How far one axis moved, in whole pixels; on a repeating map, with the
// layer's span, the short way round.
int64_t AxisSteps(double from, double to, int64_t span) {
  double d = std::fabs(to - from);
  // The fmod of an infinite distance would be NaN, so a distance that isn't finite skips the wrap.
  // A span of 0 means the axis doesn't repeat.
  if (span > 0 && std::isfinite(d)) {
    d = std::fmod(d, double(span));
    // With a span of 640, going from 638 to 2 gives 636 one way and 4 the other, so it counts as 4
    // steps.
    d = std::min(d, double(span) - d);
  }
  return SaturateTrunc(d, 0, std::numeric_limits<int64_t>::max());
}

}  // namespace

std::string ZonesAndTriggers::TriggerName(const RuntimeTrigger& t) const {
  // The lower bound of 1 keeps the divisions below from dividing by zero. With 16-pixel tiles, x =
  // 40 is column 2.
  const int tw = std::max(1, context_.map().tileset().tileWidth());
  const int th = std::max(1, context_.map().tileset().tileHeight());
  return "(" + std::to_string(t.x / tw) + ", " + std::to_string(t.y / th) + ")";
}

// Either the whole map is built or nothing is kept: the first script that doesn't compile clears
// both lists again. Entities of other kinds are skipped, so a trigger's index is not its entity's
// index, whereas zones keep the order and numbering of the model.
bool ZonesAndTriggers::Build() {
  Clear();
  const RuntimeMap& map = context_.map();
  std::string error;
  for (const MapEntity& e : map.model().entities) {
    if (e.kind != MapEntity::kTrigger) continue;
    const RuntimeTrigger t{e.x, e.y, e.layer};
    ScriptSlot script;
    if (!context_.scripts.CompileOptional(script, e.trigger_script, error)) {
      Clear();
      return context_.Fail("Could not compile trigger " + TriggerName(t) + "\n" + error);
    }
    triggers_.push_back(t);
    trigger_scripts_.push_back(std::move(script));
  }
  for (const MapZone& z : map.model().zones) {
    // A copy of the model's zone with its step counter at 0, which makes the first step inside run
    // the script.
    const RuntimeZone zone{z.x1, z.y1, z.x2, z.y2, z.layer, z.reactivate_steps, 0};
    ScriptSlot script;
    if (!context_.scripts.CompileOptional(script, z.script, error)) {
      Clear();
      return context_.Fail("Could not compile zone " + ZoneName(zone) + "\n" + error);
    }
    zones_.push_back(zone);
    zone_scripts_.push_back(std::move(script));
  }
  trigger_index_.Build(triggers_, map.tileset().tileWidth(), map.tileset().tileHeight());
  zone_index_.Build(zones_);
  return true;
}

void ZonesAndTriggers::Clear() {
  triggers_.clear();
  trigger_scripts_.clear();
  zones_.clear();
  zone_scripts_.clear();
  // Rebuilt from the emptied lists, as old entries would point past their ends.
  trigger_index_.Build(triggers_, 0, 0);
  zone_index_.Build(zones_);
}

// The index isn't checked here; callers pass one that came from trigger_index_.
bool ZonesAndTriggers::RunTrigger(int index) {
  return context_.scripts.Run(
      trigger_scripts_[size_t(index)].get(),
      "Could not execute trigger " + TriggerName(triggers_[size_t(index)]) + "\n",
      Pacing::kRestart);
}

bool ZonesAndTriggers::RunZone(int index) {
  return context_.scripts.Run(zone_scripts_[size_t(index)].get(),
                              "Could not execute zone " + ZoneName(zones_[size_t(index)]) + "\n",
                              Pacing::kIfBehind, ZoneScript(index));
}

// For the players in list order; a trigger that changes the map ends the
// step, the players standing at the new map's start with their marks
// cleared.
bool ZonesAndTriggers::CheckTriggers() {
  // A copy, so a script that changes the input's players can't disturb this loop.
  const std::vector<PersonId> players = input_.Players();
  const unsigned opened = context_.opened;
  for (PersonId id : players) {
    Person* person = persons_.list().Find(id);  // a script may have removed or detached it
    if (person && person->player >= 0 && !CheckTrigger(*person)) return false;
    if (opened != context_.opened) return true;
  }
  return true;
}

// The mark is the pair on_trigger and last_trigger. Stepping from trigger 3 straight onto 5 runs
// 5, since the indexes differ; standing still on 5 then returns at once.
bool ZonesAndTriggers::CheckTrigger(Person& person) {
  const int t = trigger_index_.Find(person.WholeX(), person.WholeY());
  if (person.on_trigger && t == person.last_trigger) return true;
  if (t < 0) {
    person.on_trigger = false;
    person.last_trigger = -1;
    return true;
  }
  const PersonId id = person.id();
  const unsigned opened = context_.opened;
  if (!RunTrigger(t)) return false;
  // The script may have removed the person, so the reference passed in must not be used after the
  // run.
  Person* p = persons_.list().Find(id);
  // On another map the person stands at its start, its mark cleared there.
  if (!p || opened != context_.opened) return true;
  p->on_trigger = true;
  p->last_trigger = t;
  return true;
}

// Steps in which no zone's counter drops below 0 run nothing, so they are
// taken together; the zones that contain the person are found once, as the
// position is the same for every step.
bool ZonesAndTriggers::StepZones(Person& person, double start_x, double start_y) {
  const RuntimeMap& map = context_.map();
  int64_t span_x = 0, span_y = 0;
  if (map.model().repeating && map.IsLayer(person.layer())) {
    // Widened before multiplying, so a large layer can't overflow int.
    span_x = int64_t(map.tileset().tileWidth()) * map.layer(person.layer()).width();
    span_y = int64_t(map.tileset().tileHeight()) * map.layer(person.layer()).height();
  }
  // The longer axis counts, not the sum: 3 pixels right and 2 down are 3 steps.
  int64_t steps =
      std::max(AxisSteps(start_x, person.x(), span_x), AxisSteps(start_y, person.y(), span_y));
  if (steps == 0) return true;
  std::vector<int> inside;
  zone_index_.Find(person.WholeX(), person.WholeY(), person.layer(), inside);
  const PersonId id = person.id();
  const unsigned opened = context_.opened;
  while (steps > 0 && !inside.empty()) {
    // A counter of n means n quiet steps before the one that runs. With reactivate_steps 8,
    // counter 0 and 10 steps, the zone runs on step 1, skips 7 quiet steps, runs on step 9 and
    // ends with its counter at 6. A negative counter, left by reactivate_steps of 0, counts as no
    // quiet steps.
    int64_t quiet = steps;
    for (int z : inside)
      quiet = std::min<int64_t>(quiet, std::max(zones_[size_t(z)].step_counter, 0));
    for (int z : inside) zones_[size_t(z)].step_counter -= int(quiet);
    steps -= quiet;
    if (steps == 0) break;
    // Some counter is now at 0 or below, so this step runs at least one zone.
    --steps;
    for (int z : inside) {
      RuntimeZone& zone = zones_[size_t(z)];
      if (--zone.step_counter >= 0) continue;
      // Set before the run, because the script may open a map and leave this reference dangling.
      zone.step_counter = zone.reactivate_steps - 1;
      if (!RunZone(z)) return false;
      if (opened != context_.opened || !persons_.list().Find(id)) return true;
    }
  }
  return true;
}

// --- Triggers and zones by position ---

bool ZonesAndTriggers::IsTriggerAt(int x, int y, int layer, bool& found) {
  if (!context_.NeedLayer("IsTriggerAt", layer)) return false;
  found = trigger_index_.Find(x, y) >= 0;
  return true;
}

// Leaves the persons' marks alone, so a player arriving here later still fires the trigger.
bool ZonesAndTriggers::ExecuteTrigger(int x, int y, int /*layer*/) {
  if (!context_.NeedRunning("ExecuteTrigger")) return false;
  const int t = trigger_index_.Find(x, y);
  if (t < 0) return context_.Fail("Invalid trigger index");
  return RunTrigger(t);
}

bool ZonesAndTriggers::AreZonesAt(int x, int y, int layer, bool& found) {
  if (!context_.NeedLayer("AreZonesAt", layer)) return false;
  std::vector<int> zones;
  zone_index_.Find(x, y, layer, zones);
  found = !zones.empty();
  return true;
}

// Runs the zones at once without touching their step counters, so their activation by steps goes
// on as before. Finding no zone is a failure here, unlike in AreZonesAt.
bool ZonesAndTriggers::ExecuteZones(int x, int y, int layer) {
  if (!context_.NeedLayer("ExecuteZones", layer)) return false;
  std::vector<int> zones;
  zone_index_.Find(x, y, layer, zones);
  if (zones.empty())
    return context_.Fail("There are no zones at (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") on layer " + std::to_string(layer));
  const unsigned opened = context_.opened;
  for (int z : zones) {
    if (!RunZone(z)) return false;
    // The remaining indexes belong to the closed map.
    if (opened != context_.opened) break;
  }
  return true;
}

bool ZonesAndTriggers::ExecuteZoneScript(int zone) {
  if (!context_.running)
    return context_.Fail("ExecuteZoneScript called while map engine isn't running.");
  if (zone < 0 || zone >= int(zones_.size()))
    return context_.Fail("Invalid zone index: " + std::to_string(zone));
  return RunZone(zone);
}

// A negative current zone means that no zone script is running; the out parameter is then left
// unchanged.
bool ZonesAndTriggers::GetCurrentZone(int& zone) {
  if (context_.scripts.CurrentZone() < 0)
    return context_.Fail("GetCurrentZone() called outside of a zone script");
  zone = context_.scripts.CurrentZone();
  return true;
}

// --- Zone data ---

bool ZonesAndTriggers::NeedZone(const char* function, int zone) {
  if (!context_.NeedRunning(function)) return false;
  if (zone < 0 || zone >= int(context_.map().model().zones.size()))
    return context_.Fail("Invalid zone index: " + std::to_string(zone));
  return true;
}

bool ZonesAndTriggers::GetNumZones(int& count) {
  if (!context_.NeedRunning("GetNumZones")) return false;
  count = int(context_.map().model().zones.size());
  return true;
}

bool ZonesAndTriggers::GetZoneX(int zone, int& x) {
  if (!NeedZone("GetZoneX", zone)) return false;
  x = context_.map().model().zones[size_t(zone)].x1;
  return true;
}

bool ZonesAndTriggers::GetZoneY(int zone, int& y) {
  if (!NeedZone("GetZoneY", zone)) return false;
  y = context_.map().model().zones[size_t(zone)].y1;
  return true;
}

bool ZonesAndTriggers::GetZoneWidth(int zone, int& width) {
  if (!NeedZone("GetZoneWidth", zone)) return false;
  const MapZone& z = context_.map().model().zones[size_t(zone)];
  // The distance between the edges: x1 = 32 and x2 = 96 give 64.
  width = z.x2 - z.x1;
  return true;
}

bool ZonesAndTriggers::GetZoneHeight(int zone, int& height) {
  if (!NeedZone("GetZoneHeight", zone)) return false;
  const MapZone& z = context_.map().model().zones[size_t(zone)];
  height = z.y2 - z.y1;
  return true;
}

bool ZonesAndTriggers::GetZoneLayer(int zone, int& layer) {
  if (!NeedZone("GetZoneLayer", zone)) return false;
  layer = context_.map().model().zones[size_t(zone)].layer;
  return true;
}

// Writes to the model only. GetZoneLayer reports the new layer at once, while AreZonesAt and
// ExecuteZones go on matching the layer copied by Build.
bool ZonesAndTriggers::SetZoneLayer(int zone, int layer) {
  if (!NeedZone("SetZoneLayer", zone) || !context_.NeedLayer("SetZoneLayer", layer)) return false;
  context_.map().model().zones[size_t(zone)].layer = layer;
  return true;
}

}  // namespace kestal
