// Map scripts: the map's own entry and exit texts (compiled each time they
// run), its four edge scripts (compiled when it opens), and the six default
// map scripts the game sets for every map. On entry and exit the default
// script runs first, then the map's own.
#include "engine/IEngine.h"
#include "formats/Map.h"
#include "mapengine/MapEngine.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

const char* const kScriptNames[kNumMapScripts] = {"enter", "exit",  "north",
                                                  "east",  "south", "west"};
const char* const kOwnScriptNames[kNumMapScripts] = {"entry", "exit",  "north",
                                                     "east",  "south", "west"};

bool IsMapScript(int which) { return which >= 0 && which < kNumMapScripts; }

}  // namespace

bool MapEngine::CompileEdgeScripts() {
  DestroyEdgeScripts();
  for (int edge = 0; edge < 4; ++edge) {
    const std::string& text = map_->model().scripts[SCRIPT_ON_LEAVE_MAP_NORTH + edge];
    if (text.empty()) continue;
    std::string error;
    edge_scripts_[edge] = engine_.CompileScript(text, error);
    if (edge_scripts_[edge]) continue;
    DestroyEdgeScripts();
    return Fail(std::string("Could not compile ") + kScriptNames[SCRIPT_ON_LEAVE_MAP_NORTH + edge] +
                " script\n" + error);
  }
  return true;
}

void MapEngine::DestroyEdgeScripts() {
  for (CompiledScript*& script : edge_scripts_) Destroy(script);
}

// The default script of the kind, then the map's own text. A default
// script that changes the map ends the step: the map it opened has run its
// own scripts, and this map's text would run on that one.
bool MapEngine::RunMapScripts(int which) {
  const unsigned opened = map_opened_;
  if (!RunDefaultMapScript(which)) return false;
  if (opened != map_opened_) return true;
  std::string error;
  if (!RunSource(map_->model().scripts[which], error))
    return Fail(std::string("Could not execute ") + kOwnScriptNames[which] + " script\n" + error);
  return true;
}

// The camera past an edge of its layer (W = tile width x layer width; a
// camera at exactly W is inside) runs that edge's scripts, west or east
// first, then north or south, in every frame it stays outside. Once a script
// changes the map the check ends: the camera stands on the new map.
bool MapEngine::CheckEdges() {
  if (!map_->IsLayer(camera_.layer)) return true;
  const Layer& layer = map_->layer(camera_.layer);
  const int64_t w = int64_t(map_->tileset().tileWidth()) * layer.width();
  const int64_t h = int64_t(map_->tileset().tileHeight()) * layer.height();
  const unsigned opened = map_opened_;
  const int across = camera_.x < 0 ? 3 : camera_.x > w ? 1 : -1;
  if (across >= 0 && !RunEdgeScripts(across)) return false;
  if (opened != map_opened_) return true;
  const int down = camera_.y < 0 ? 0 : camera_.y > h ? 2 : -1;
  return down < 0 || RunEdgeScripts(down);
}

// The default script for the edge, then the map's own, unless the default
// one changed the map.
bool MapEngine::RunEdgeScripts(int edge) {
  const int which = SCRIPT_ON_LEAVE_MAP_NORTH + edge;
  const unsigned opened = map_opened_;
  if (!RunDefaultMapScript(which)) return false;
  if (opened != map_opened_ || !edge_scripts_[edge]) return true;
  std::string error;
  if (!RunScript(edge_scripts_[edge], error))
    return Fail(std::string("Could not execute ") + kOwnScriptNames[which] + " script\n" + error);
  return true;
}

bool MapEngine::CallMapScript(int which) {
  if (!NeedRunning("CallMapScript")) return false;
  if (!IsMapScript(which)) return Fail("CallMapScript() - script does not exist");
  std::string error;
  bool ok = true;
  if (which <= SCRIPT_ON_LEAVE_MAP)
    ok = RunSource(map_->model().scripts[which], error);
  else if (CompiledScript* edge = edge_scripts_[which - SCRIPT_ON_LEAVE_MAP_NORTH])
    ok = RunScript(edge, error);
  if (!ok)
    return Fail(std::string("Could not execute ") + kOwnScriptNames[which] + " script\n" + error);
  RestartIfBehind();
  return true;
}

bool MapEngine::SetDefaultMapScript(int which, const std::string& text) {
  if (!IsMapScript(which)) return Fail("SetDefaultMapScript() - script does not exist");
  return ReplaceScript(default_map_scripts_[which], text, "Could not compile script\n", true);
}

bool MapEngine::CallDefaultMapScript(int which) {
  if (!IsMapScript(which)) return Fail("CallDefaultMapScript() - script does not exist");
  return RunDefaultMapScript(which);
}

bool MapEngine::RunDefaultMapScript(int which) {
  CompiledScript* script = default_map_scripts_[which];
  if (!script) return true;
  const std::string name = kScriptNames[which];
  if (script->IsRunning())
    return Fail("Default " + name + " map script already running!");
  std::string error;
  if (!RunScript(script, error))
    return Fail("Could not execute default " + name + " map script\n" + error);
  return true;
}

}  // namespace kestal
