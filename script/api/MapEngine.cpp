// Map engine functions: the run, map changes, map and hook scripts, the
// colour mask and the camera with its person. Each converts its arguments
// and calls the MapEngine operation of the same name.
#include "script/api/Reference.h"
#include "script/api/MapCalls.h"

namespace kestal {

void ReportMapFailure(Call& c, const std::string& headline) {
  if (c.engine().StopRequested()) return;
  const MapEngine* map = c.engine().GetMapEngine();
  c.Error(headline + "\n" + (map ? map->GetLastError() : std::string()));
}

namespace {

void ksMapEngine(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string map = c.String(0);
  const int fps = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.Run(map, fps); });
}

void ksSetDefaultMapScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const int which = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetDefaultMapScript(which, text); });
}

void ksSetColorMask(Call& c) {
  if (!c.AtLeast(2)) return;
  const RGBA color = c.Color(0);
  const int frames = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetColorMask(color, frames); });
}

void ksSetDelayScript(Call& c) {
  if (!c.AtLeast(2)) return;
  const int frames = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetDelayScript(frames, text); });
}

// MapToScreenX and friends: (layer, coordinate) -> coordinate.
template <bool (MapEngine::*Convert)(int, int, int&)>
void ksConvert(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0), value = c.Int(1);
  int result = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Convert)(layer, value, result); }))
    c.ReturnInt(result);
}

const NativeSpec kMapEngineFunctions[] = {
    {"MapEngine", Native<ksMapEngine>, 2, "map, fps",
     "Opens maps/map and runs the map engine at fps frames a second; returns when it is left"},
    {"ChangeMap", Native<ksMapOfText<&MapEngine::ChangeMap>>, 1, "map",
     "Closes the current map and opens maps/map in the running map engine"},
    {"GetCurrentMap", Native<ksMapText<&MapEngine::GetCurrentMap>>, 0, "",
     "Returns the name of the open map"},
    {"ExitMapEngine", Native<ksMapDo<&MapEngine::ExitMapEngine>>, 0, "",
     "Leaves the map engine after the current frame"},
    {"IsMapEngineRunning", Native<ksMapIs<&MapEngine::IsRunning>>, 0, "",
     "Returns whether the map engine is running"},
    {"UpdateMapEngine", Native<ksMapDo<&MapEngine::UpdateMapEngine>>, 0, "",
     "Advances the world by one frame without input, triggers or edge scripts"},
    {"RenderMap", Native<ksMapDo<&MapEngine::RenderMap>>, 0, "",
     "Draws the map, its persons and hooks on the screen without flipping"},
    {"SetMapEngineFrameRate", Native<ksMapOfInt<&MapEngine::SetMapEngineFrameRate>>, 1, "fps",
     "Sets the running map engine's frames per second"},
    {"GetMapEngineFrameRate", Native<ksMapInt<&MapEngine::GetMapEngineFrameRate>>, 0, "",
     "Returns the running map engine's frames per second"},
    {"CallMapScript", Native<ksMapOfInt<&MapEngine::CallMapScript>>, 1, "type",
     "Runs the open map's own script of the type (SCRIPT_ON_ENTER_MAP ...)"},
    {"SetDefaultMapScript", Native<ksSetDefaultMapScript>, 2, "type, script",
     "Sets the script of the type that runs for every map, before the map's own"},
    {"CallDefaultMapScript", Native<ksMapOfInt<&MapEngine::CallDefaultMapScript>>, 1, "type",
     "Runs the default map script of the type"},
    {"SetColorMask", Native<ksSetColorMask>, 2, "color, frames",
     "Fades the colour drawn over the map to color over frames frames"},
    {"SetDelayScript", Native<ksSetDelayScript>, 2, "frames, script",
     "Runs the script once, frames frames from now"},
    {"SetUpdateScript", Native<ksMapOfText<&MapEngine::SetUpdateScript>>, 1, "script",
     "Sets the script run at the end of every frame"},
    {"SetRenderScript", Native<ksMapOfText<&MapEngine::SetRenderScript>>, 1, "script",
     "Sets the script run after every drawing of the map, to draw over it"},
    {"AttachCamera", Native<ksMapOfText<&MapEngine::AttachCamera>>, 1, "person",
     "Makes the camera follow the person"},
    {"DetachCamera", Native<ksMapDo<&MapEngine::DetachCamera>>, 0, "",
     "Stops the camera following; it stays where it is"},
    {"IsCameraAttached", Native<ksMapIs<&MapEngine::IsCameraAttached>>, 0, "",
     "Returns whether the camera follows a person"},
    {"GetCameraPerson", Native<ksMapText<&MapEngine::GetCameraPerson>>, 0, "",
     "Returns the name of the person the camera follows"},
    {"SetCameraX", Native<ksMapOfInt<&MapEngine::SetCameraX>>, 1, "x",
     "Centres the camera on map pixel column x"},
    {"SetCameraY", Native<ksMapOfInt<&MapEngine::SetCameraY>>, 1, "y",
     "Centres the camera on map pixel row y"},
    {"GetCameraX", Native<ksMapInt<&MapEngine::GetCameraX>>, 0, "",
     "Returns the map x the camera is centred on"},
    {"GetCameraY", Native<ksMapInt<&MapEngine::GetCameraY>>, 0, "",
     "Returns the map y the camera is centred on"},
    {"MapToScreenX", Native<ksConvert<&MapEngine::MapToScreenX>>, 2, "layer, x",
     "Returns the screen x where map x is drawn"},
    {"MapToScreenY", Native<ksConvert<&MapEngine::MapToScreenY>>, 2, "layer, y",
     "Returns the screen y where map y is drawn"},
    {"ScreenToMapX", Native<ksConvert<&MapEngine::ScreenToMapX>>, 2, "layer, x",
     "Returns the map x drawn at screen x"},
    {"ScreenToMapY", Native<ksConvert<&MapEngine::ScreenToMapY>>, 2, "layer, y",
     "Returns the map y drawn at screen y"},
};

}  // namespace

bool RegisterMapEngineFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapEngineFunctions);
}

const GroupReference kMapEngineReference = {
    "The map engine",
    "MapEngine runs maps until ExitMapEngine; these steer it, its hooks and its camera",
    kMapEngineFunctions,
    {},
};

}  // namespace kestal
