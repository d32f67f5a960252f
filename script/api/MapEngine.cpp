// Map engine functions: the run, map changes, map and hook scripts, the
// colour mask and the camera with its person. Each converts its arguments
// and calls the MapEngine operation of the same name.
#include "script/api/Groups.h"
#include "script/api/MapCalls.h"

namespace kestal {

void ReportMapFailure(Call& c, MapEngine* map) {
  if (map && map->StopRequested()) return c.Terminate();
  c.host.ReportMapEngineError(c.Name() + "() failed");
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
    {"MapEngine", Native<ksMapEngine>, 2},
    {"ChangeMap", Native<ksMapOfText<&MapEngine::ChangeMap>>, 1},
    {"GetCurrentMap", Native<ksMapText<&MapEngine::GetCurrentMap>>, 0},
    {"ExitMapEngine", Native<ksMapDo<&MapEngine::ExitMapEngine>>, 0},
    {"IsMapEngineRunning", Native<ksMapIs<&MapEngine::IsRunning>>, 0},
    {"UpdateMapEngine", Native<ksMapDo<&MapEngine::UpdateMapEngine>>, 0},
    {"RenderMap", Native<ksMapDo<&MapEngine::RenderMap>>, 0},
    {"SetMapEngineFrameRate", Native<ksMapOfInt<&MapEngine::SetMapEngineFrameRate>>, 1},
    {"GetMapEngineFrameRate", Native<ksMapInt<&MapEngine::GetMapEngineFrameRate>>, 0},
    {"CallMapScript", Native<ksMapOfInt<&MapEngine::CallMapScript>>, 1},
    {"SetDefaultMapScript", Native<ksSetDefaultMapScript>, 2},
    {"CallDefaultMapScript", Native<ksMapOfInt<&MapEngine::CallDefaultMapScript>>, 1},
    {"SetColorMask", Native<ksSetColorMask>, 2},
    {"SetDelayScript", Native<ksSetDelayScript>, 2},
    {"SetUpdateScript", Native<ksMapOfText<&MapEngine::SetUpdateScript>>, 1},
    {"SetRenderScript", Native<ksMapOfText<&MapEngine::SetRenderScript>>, 1},
    {"AttachCamera", Native<ksMapOfText<&MapEngine::AttachCamera>>, 1},
    {"DetachCamera", Native<ksMapDo<&MapEngine::DetachCamera>>, 0},
    {"IsCameraAttached", Native<ksMapIs<&MapEngine::IsCameraAttached>>, 0},
    {"GetCameraPerson", Native<ksMapText<&MapEngine::GetCameraPerson>>, 0},
    {"SetCameraX", Native<ksMapOfInt<&MapEngine::SetCameraX>>, 1},
    {"SetCameraY", Native<ksMapOfInt<&MapEngine::SetCameraY>>, 1},
    {"GetCameraX", Native<ksMapInt<&MapEngine::GetCameraX>>, 0},
    {"GetCameraY", Native<ksMapInt<&MapEngine::GetCameraY>>, 0},
    {"MapToScreenX", Native<ksConvert<&MapEngine::MapToScreenX>>, 2},
    {"MapToScreenY", Native<ksConvert<&MapEngine::MapToScreenY>>, 2},
    {"ScreenToMapX", Native<ksConvert<&MapEngine::ScreenToMapX>>, 2},
    {"ScreenToMapY", Native<ksConvert<&MapEngine::ScreenToMapY>>, 2},
};

}  // namespace

bool RegisterMapEngineFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapEngineFunctions);
}

}  // namespace kestal
