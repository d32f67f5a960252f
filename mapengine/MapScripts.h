// The map's scripts: its own entry and exit texts (compiled each time they
// run), its four edge scripts (compiled when it opens), and the six default
// map scripts the game sets for every map. On entry and exit, and at an
// edge, the default script runs first, then the map's own; a default script
// that changes the map ends the step, since the map it opened has run its
// own scripts already.
#pragma once

#include <string>

#include "formats/Map.h"
#include "mapengine/ScriptSlot.h"

namespace kestal {

class MapContext;
struct Viewpoint;

class MapScripts {
 public:
  explicit MapScripts(MapContext& context) : context_(context) {}

  // --- The map engine's steps ---
  bool CompileEdges();  // when a map opens
  void DropEdges();
  bool Run(int which);  // SCRIPT_ON_ENTER_MAP or SCRIPT_ON_LEAVE_MAP
  // The camera past an edge of its layer (W = tile width x layer width; a
  // camera at exactly W is inside) runs that edge's scripts, west or east
  // first, then north or south, in every frame it stays outside. Once a
  // script changes the map the check ends: the camera stands on the new map.
  bool CheckEdges(const Viewpoint& camera);

  // --- The script functions ---
  bool CallMapScript(int which);
  bool SetDefaultMapScript(int which, const std::string& text);
  bool CallDefaultMapScript(int which);

 private:
  bool RunDefault(int which);
  bool RunEdge(int edge);  // 0 north, 1 east, 2 south, 3 west

  MapContext& context_;
  ScriptSlot defaults_[kNumMapScripts];
  ScriptSlot edges_[4];  // north, east, south, west
};

}  // namespace kestal
