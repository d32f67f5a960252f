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

// The default script of the kind, then the map's own text.
bool MapEngine::RunMapScripts(int which) {
  if (!RunDefaultMapScript(which)) return false;
  std::string error;
  if (!RunSource(map_->model().scripts[which], error))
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
  if (engine_.IsScriptBeingUsed(script))
    return Fail("Default " + name + " map script already running!");
  std::string error;
  if (!RunScript(script, error))
    return Fail("Could not execute default " + name + " map script\n" + error);
  return true;
}

}  // namespace kestal
