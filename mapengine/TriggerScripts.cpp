// Triggers and zones: built when a map opens, their scripts run by the
// per-frame checks and by the script functions, and the current zone.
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
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/IEngine.h"
#include "graphics/BlitGeometry.h"
#include "mapengine/MapEngine.h"
#include "mapengine/Numbers.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

// An empty text needs no script: running it would do nothing.
bool CompileOptional(IEngine& engine, const std::string& text, CompiledScript*& script,
                     std::string& error) {
  script = text.empty() ? nullptr : engine.CompileScript(text, error);
  return text.empty() || script;
}

std::string ZoneName(const RuntimeZone& z) {
  return "(" + std::to_string(z.x1) + ", " + std::to_string(z.y1) + ") -> (" +
         std::to_string(z.x2) + ", " + std::to_string(z.y2) + ")";
}

// How far one axis moved, in whole pixels; on a repeating map, with the
// layer's span, the short way round.
int64_t AxisSteps(double from, double to, int64_t span) {
  double d = std::fabs(to - from);
  if (span > 0 && std::isfinite(d)) {
    d = std::fmod(d, double(span));
    d = std::min(d, double(span) - d);
  }
  return SaturateTrunc(d, 0, std::numeric_limits<int64_t>::max());
}

}  // namespace

std::string MapEngine::TriggerName(const RuntimeTrigger& t) const {
  const int tw = std::max(1, map_->tileset().tileWidth());
  const int th = std::max(1, map_->tileset().tileHeight());
  return "(" + std::to_string(t.x / tw) + ", " + std::to_string(t.y / th) + ")";
}

bool MapEngine::CompileTriggersAndZones() {
  DestroyTriggersAndZones();
  const Map& model = map_->model();
  std::string error;
  for (const MapEntity& e : model.entities) {
    if (e.kind != MapEntity::kTrigger) continue;
    RuntimeTrigger t{nullptr, e.x, e.y, e.layer};
    if (!CompileOptional(engine_, e.trigger_script, t.script, error)) {
      DestroyTriggersAndZones();
      return Fail("Could not compile trigger " + TriggerName(t) + "\n" + error);
    }
    triggers_.push_back(t);
  }
  for (const MapZone& z : model.zones) {
    RuntimeZone zone{nullptr, z.x1, z.y1, z.x2, z.y2, z.layer, z.reactivate_steps, 0};
    if (!CompileOptional(engine_, z.script, zone.script, error)) {
      DestroyTriggersAndZones();
      return Fail("Could not compile zone " + ZoneName(zone) + "\n" + error);
    }
    zones_.push_back(zone);
  }
  trigger_index_.Build(triggers_, map_->tileset().tileWidth(), map_->tileset().tileHeight());
  zone_index_.Build(zones_);
  return true;
}

void MapEngine::DestroyTriggersAndZones() {
  for (RuntimeTrigger& t : triggers_) Destroy(t.script);
  for (RuntimeZone& z : zones_) Destroy(z.script);
  triggers_.clear();
  zones_.clear();
  trigger_index_.Build(triggers_, 0, 0);
  zone_index_.Build(zones_);
}

bool MapEngine::RunTrigger(int index) {
  const RuntimeTrigger& t = triggers_[size_t(index)];
  const std::string name = TriggerName(t);
  std::string error;
  if (!RunOptional(t.script, error))
    return Fail("Could not execute trigger " + name + "\n" + error);
  schedule_.Restart();
  return true;
}

bool MapEngine::RunZone(int index) {
  const RuntimeZone& z = zones_[size_t(index)];
  const std::string name = ZoneName(z);
  std::string error;
  bool ok;
  {
    CurrentZoneScope scope(*this, index);
    ok = RunOptional(z.script, error);
  }
  if (!ok) return Fail("Could not execute zone " + name + "\n" + error);
  RestartIfBehind();
  return true;
}

// For the players in list order; a trigger that changes the map ends the
// step, the players standing at the new map's start with their marks
// cleared.
bool MapEngine::CheckTriggers() {
  const std::vector<PersonId> players = input_list_;
  const unsigned opened = map_opened_;
  for (PersonId id : players) {
    Person* person = persons_.Find(id);  // a script may have removed or detached it
    if (person && person->player >= 0 && !CheckTrigger(*person)) return false;
    if (opened != map_opened_) return true;
  }
  return true;
}

bool MapEngine::CheckTrigger(Person& person) {
  const int t = trigger_index_.Find(ToCoordinate(person.x()), ToCoordinate(person.y()));
  if (person.on_trigger && t == person.last_trigger) return true;
  if (t < 0) {
    person.on_trigger = false;
    person.last_trigger = -1;
    return true;
  }
  const PersonId id = person.id();
  const unsigned opened = map_opened_;
  if (!RunTrigger(t)) return false;
  Person* p = persons_.Find(id);
  // On another map the person stands at its start, its mark cleared there.
  if (!p || opened != map_opened_) return true;
  p->on_trigger = true;
  p->last_trigger = t;
  return true;
}

// Steps in which no zone's counter drops below 0 run nothing, so they are
// taken together; the zones that contain the person are found once, as the
// position is the same for every step.
bool MapEngine::StepZones(Person& person, double start_x, double start_y) {
  int64_t span_x = 0, span_y = 0;
  if (map_->model().repeating && map_->IsLayer(person.layer())) {
    span_x = int64_t(map_->tileset().tileWidth()) * map_->layer(person.layer()).width();
    span_y = int64_t(map_->tileset().tileHeight()) * map_->layer(person.layer()).height();
  }
  int64_t steps =
      std::max(AxisSteps(start_x, person.x(), span_x), AxisSteps(start_y, person.y(), span_y));
  if (steps == 0) return true;
  std::vector<int> inside;
  zone_index_.Find(ToCoordinate(person.x()), ToCoordinate(person.y()), person.layer(), inside);
  const PersonId id = person.id();
  const unsigned opened = map_opened_;
  while (steps > 0 && !inside.empty()) {
    int64_t quiet = steps;
    for (int z : inside)
      quiet = std::min<int64_t>(quiet, std::max(zones_[size_t(z)].step_counter, 0));
    for (int z : inside) zones_[size_t(z)].step_counter -= int(quiet);
    steps -= quiet;
    if (steps == 0) break;
    --steps;
    for (int z : inside) {
      RuntimeZone& zone = zones_[size_t(z)];
      if (--zone.step_counter >= 0) continue;
      zone.step_counter = zone.reactivate_steps - 1;
      if (!RunZone(z)) return false;
      if (opened != map_opened_ || !persons_.Find(id)) return true;
    }
  }
  return true;
}

// --- The script functions ---

bool MapEngine::IsTriggerAt(int x, int y, int layer, bool& found) {
  if (!NeedLayer("IsTriggerAt", layer)) return false;
  found = trigger_index_.Find(x, y) >= 0;
  return true;
}

bool MapEngine::ExecuteTrigger(int x, int y, int /*layer: no part in the match*/) {
  if (!NeedRunning("ExecuteTrigger")) return false;
  const int t = trigger_index_.Find(x, y);
  if (t < 0) return Fail("Invalid trigger index");
  return RunTrigger(t);
}

bool MapEngine::AreZonesAt(int x, int y, int layer, bool& found) {
  if (!NeedLayer("AreZonesAt", layer)) return false;
  std::vector<int> zones;
  zone_index_.Find(x, y, layer, zones);
  found = !zones.empty();
  return true;
}

bool MapEngine::ExecuteZones(int x, int y, int layer) {
  if (!NeedLayer("ExecuteZones", layer)) return false;
  std::vector<int> zones;
  zone_index_.Find(x, y, layer, zones);
  if (zones.empty())
    return Fail("There are no zones at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") on layer " + std::to_string(layer));
  const unsigned opened = map_opened_;
  for (int z : zones) {
    if (!RunZone(z)) return false;
    if (opened != map_opened_) break;
  }
  return true;
}

bool MapEngine::ExecuteZoneScript(int zone) {
  if (!running_) return Fail("ExecuteZoneScript called while map engine isn't running.");
  if (zone < 0 || zone >= int(zones_.size()))
    return Fail("Invalid zone index: " + std::to_string(zone));
  return RunZone(zone);
}

bool MapEngine::GetCurrentZone(int& zone) {
  if (current_zone_ < 0) return Fail("GetCurrentZone() called outside of a zone script");
  zone = current_zone_;
  return true;
}

}  // namespace kestal
