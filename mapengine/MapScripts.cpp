/*
 * Runs scripts when a map is entered or left, when the camera passes an edge, and when another
 * script asks for one. The number called which selects a script in the map's texts, defaults_ and
 * both name tables, while edges_ counts from north. CompileEdges has to fill edges_ before
 * CheckEdges can run the map's own edge scripts. context_.opened, compared before and after a
 * default script, tells whether that script opened another map.
 */
#include "mapengine/MapScripts.h"

#include "mapengine/Camera.h"
#include "mapengine/MapContext.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

const char* const kScriptNames[kNumMapScripts] = {"enter", "exit",  "north",
                                                  "east",  "south", "west"};
// Must keep the order of kScriptNames, as both are indexed by which.
const char* const kOwnScriptNames[kNumMapScripts] = {"entry", "exit",  "north",
                                                     "east",  "south", "west"};

bool IsMapScript(int which) { return which >= 0 && which < kNumMapScripts; }

std::string OwnFailure(int which) {
  return std::string("Could not execute ") + kOwnScriptNames[which] + " script\n";
}

}  // namespace

bool MapScripts::CompileEdges() {
  DropEdges();
  for (int edge = 0; edge < 4; ++edge) {
    const int which = SCRIPT_ON_LEAVE_MAP_NORTH + edge;
    std::string error;
    if (context_.scripts.CompileOptional(edges_[edge], context_.map().model().scripts[which],
                                         error))
      continue;
    // All four or none: if south does not compile, north and east, already in their slots, are
    // dropped too.
    DropEdges();
    return context_.Fail(std::string("Could not compile ") + kScriptNames[which] + " script\n" +
                         error);
  }
  return true;
}

void MapScripts::DropEdges() {
  for (ScriptSlot& script : edges_) script.Reset();
}

bool MapScripts::Run(int which) {
  const unsigned opened = context_.opened;
  if (!RunDefault(which)) return false;
  // context_.map() is now the newly opened map, so going on would run that map's script a second
  // time.
  if (opened != context_.opened) return true;
  return context_.scripts.RunText(context_.map().model().scripts[which], OwnFailure(which));
}

bool MapScripts::CheckEdges(const Viewpoint& camera) {
  const RuntimeMap& map = context_.map();
  if (!map.IsLayer(camera.layer)) return true;
  const Layer& layer = map.layer(camera.layer);
  // Widened to 64 bits before multiplying, so a large layer cannot overflow int.
  const int64_t w = int64_t(map.tileset().tileWidth()) * layer.width();
  const int64_t h = int64_t(map.tileset().tileHeight()) * layer.height();
  const unsigned opened = context_.opened;
  // With 16-pixel tiles and 100 columns w is 1600: x = 1601 gives 1 (east), x = -1 gives 3 (west),
  // and 1600 gives -1, no edge.
  const int across = camera.x < 0 ? 3 : camera.x > w ? 1 : -1;
  if (across >= 0 && !RunEdge(across)) return false;
  // h belongs to the old map, so the vertical test would be meaningless after a change.
  if (opened != context_.opened) return true;
  const int down = camera.y < 0 ? 0 : camera.y > h ? 2 : -1;
  return down < 0 || RunEdge(down);
}

bool MapScripts::RunEdge(int edge) {
  const int which = SCRIPT_ON_LEAVE_MAP_NORTH + edge;
  const unsigned opened = context_.opened;
  if (!RunDefault(which)) return false;
  if (opened != context_.opened || !edges_[edge]) return true;
  return context_.scripts.Run(edges_[edge].get(), OwnFailure(which));
}

bool MapScripts::CallMapScript(int which) {
  if (!context_.NeedRunning("CallMapScript")) return false;
  if (!IsMapScript(which)) return context_.Fail("CallMapScript() - script does not exist");
  // Entry and exit are kept as text and compiled for this call; the edges already sit compiled in
  // their slots.
  if (which <= SCRIPT_ON_LEAVE_MAP)
    return context_.scripts.RunText(context_.map().model().scripts[which], OwnFailure(which),
                                    Pacing::kIfBehind);
  return context_.scripts.Run(edges_[which - SCRIPT_ON_LEAVE_MAP_NORTH].get(), OwnFailure(which),
                              Pacing::kIfBehind);
}

bool MapScripts::SetDefaultMapScript(int which, const std::string& text) {
  if (!IsMapScript(which)) return context_.Fail("SetDefaultMapScript() - script does not exist");
  std::string error;
  return context_.scripts.Compile(defaults_[which], text, error) ||
         context_.Fail("Could not compile script\n" + error);
}

bool MapScripts::CallDefaultMapScript(int which) {
  if (!IsMapScript(which)) return context_.Fail("CallDefaultMapScript() - script does not exist");
  return RunDefault(which);
}

bool MapScripts::RunDefault(int which) {
  const ScriptSlot& script = defaults_[which];
  if (!script) return true;
  const std::string name = kScriptNames[which];
  // A default script that calls itself through CallDefaultMapScript ends up here and fails instead
  // of recursing.
  if (script.Running()) return context_.Fail("Default " + name + " map script already running!");
  return context_.scripts.Run(script.get(), "Could not execute default " + name + " map script\n");
}

}  // namespace kestal
