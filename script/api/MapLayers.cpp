// Layer, tile and zone-data functions of the open map. Each converts its
// arguments and calls the MapEngine operation of the same name.
#include <memory>

#include "graphics/Image32.h"
#include "script/Records.h"
#include "script/api/Groups.h"
#include "script/api/Images.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

template <bool (MapEngine::*Get)(int, bool&)>
void ksLayerFlag(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  bool value = false;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(layer, value); }))
    c.ReturnBool(value);
}

template <bool (MapEngine::*Set)(int, bool)>
void ksSetLayerFlag(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const bool value = c.Bool(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(layer, value); });
}

template <bool (MapEngine::*Set)(int, double)>
void ksSetLayerNumber(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const double value = c.Double(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(layer, value); });
}

template <bool (MapEngine::*Get)(int, std::string&)>
void ksNameOf(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  std::string name;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(index, name); }))
    c.ReturnString(name);
}

void ksGetLayerAngle(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  double angle = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetLayerAngle(layer, angle); }))
    c.ReturnDouble(angle);
}

void ksSetLayerMask(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const RGBA mask = c.Color(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetLayerMask(layer, mask); });
}

void ksGetLayerMask(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  RGBA mask{};
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetLayerMask(layer, mask); }))
    c.ReturnObject(WrapColor(c.cx, mask));
}

void ksSetLayerRenderer(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetLayerRenderer(layer, text); });
}

void ksGetTile(Call& c) {
  if (!c.AtLeast(3)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2);
  int tile = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetTile(x, y, layer, tile); }))
    c.ReturnInt(tile);
}

void ksSetTile(Call& c) {
  if (!c.AtLeast(4)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2), tile = c.Int(3);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTile(x, y, layer, tile); });
}

void ksGetTileImage(Call& c) {
  if (!c.AtLeast(1)) return;
  const int tile = c.Int(0);
  IMAGE image = nullptr;
  if (!c.ok() || !WithMap(c, [&](MapEngine& m) { return m.GetTileImage(tile, image); })) return;
  JSObject* object = WrapImage(c.cx, image, true);
  if (!object) {
    c.engine().DestroyImage(image);
    return c.Error("GetTileImage() failed!!");
  }
  c.ReturnObject(object);
}

void ksSetTileImage(Call& c) {
  if (!c.AtLeast(2)) return;
  const int tile = c.Int(0);
  IMAGE image = c.Image(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTileImage(tile, image); });
}

void ksGetTileSurface(Call& c) {
  if (!c.AtLeast(1)) return;
  const int tile = c.Int(0);
  std::unique_ptr<Image32> surface;
  if (!c.ok() || !WithMap(c, [&](MapEngine& m) { return m.GetTileSurface(tile, surface); })) return;
  JSObject* object = WrapSurface(c.cx, std::move(surface));
  if (!object) return c.Error("GetTileSurface() failed!!");
  c.ReturnObject(object);
}

void ksSetTileSurface(Call& c) {
  if (!c.AtLeast(2)) return;
  const int tile = c.Int(0);
  Image32* surface = c.Surface(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTileSurface(tile, *surface); });
}

void ksReplaceTilesOnLayer(Call& c) {
  if (!c.AtLeast(3)) return;
  const int layer = c.Int(0), old_tile = c.Int(1), new_tile = c.Int(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.ReplaceTilesOnLayer(layer, old_tile, new_tile); });
}

const NativeSpec kMapLayerFunctions[] = {
    {"GetNumLayers", Native<ksMapInt<&MapEngine::GetNumLayers>>, 0},
    {"GetLayerWidth", Native<ksMapIntOf<&MapEngine::GetLayerWidth>>, 1},
    {"GetLayerHeight", Native<ksMapIntOf<&MapEngine::GetLayerHeight>>, 1},
    {"SetLayerWidth", Native<ksMapSetInt<&MapEngine::SetLayerWidth>>, 2},
    {"SetLayerHeight", Native<ksMapSetInt<&MapEngine::SetLayerHeight>>, 2},
    {"GetLayerName", Native<ksNameOf<&MapEngine::GetLayerName>>, 1},
    {"IsLayerVisible", Native<ksLayerFlag<&MapEngine::IsLayerVisible>>, 1},
    {"SetLayerVisible", Native<ksSetLayerFlag<&MapEngine::SetLayerVisible>>, 2},
    {"IsLayerReflective", Native<ksLayerFlag<&MapEngine::IsLayerReflective>>, 1},
    {"SetLayerReflective", Native<ksSetLayerFlag<&MapEngine::SetLayerReflective>>, 2},
    {"SetLayerScaleFactorX", Native<ksSetLayerNumber<&MapEngine::SetLayerScaleFactorX>>, 2},
    {"SetLayerScaleFactorY", Native<ksSetLayerNumber<&MapEngine::SetLayerScaleFactorY>>, 2},
    {"GetLayerAngle", Native<ksGetLayerAngle>, 1},
    {"SetLayerAngle", Native<ksSetLayerNumber<&MapEngine::SetLayerAngle>>, 2},
    {"SetLayerMask", Native<ksSetLayerMask>, 2},
    {"GetLayerMask", Native<ksGetLayerMask>, 1},
    {"SetLayerRenderer", Native<ksSetLayerRenderer>, 2},
    {"GetNumObstructionSegments", Native<ksMapIntOf<&MapEngine::GetNumObstructionSegments>>, 1},
    {"GetNumTiles", Native<ksMapInt<&MapEngine::GetNumTiles>>, 0},
    {"GetTileWidth", Native<ksMapInt<&MapEngine::GetTileWidth>>, 0},
    {"GetTileHeight", Native<ksMapInt<&MapEngine::GetTileHeight>>, 0},
    {"GetTile", Native<ksGetTile>, 3},
    {"SetTile", Native<ksSetTile>, 4},
    {"GetTileName", Native<ksNameOf<&MapEngine::GetTileName>>, 1},
    {"GetTileImage", Native<ksGetTileImage>, 1},
    {"SetTileImage", Native<ksSetTileImage>, 2},
    {"GetTileSurface", Native<ksGetTileSurface>, 1},
    {"SetTileSurface", Native<ksSetTileSurface>, 2},
    {"GetTileDelay", Native<ksMapIntOf<&MapEngine::GetTileDelay>>, 1},
    {"SetTileDelay", Native<ksMapSetInt<&MapEngine::SetTileDelay>>, 2},
    {"GetNextAnimatedTile", Native<ksMapIntOf<&MapEngine::GetNextAnimatedTile>>, 1},
    {"SetNextAnimatedTile", Native<ksMapSetInt<&MapEngine::SetNextAnimatedTile>>, 2},
    {"ReplaceTilesOnLayer", Native<ksReplaceTilesOnLayer>, 3},
    {"GetNumZones", Native<ksMapInt<&MapEngine::GetNumZones>>, 0},
    {"GetZoneX", Native<ksMapIntOf<&MapEngine::GetZoneX>>, 1},
    {"GetZoneY", Native<ksMapIntOf<&MapEngine::GetZoneY>>, 1},
    {"GetZoneWidth", Native<ksMapIntOf<&MapEngine::GetZoneWidth>>, 1},
    {"GetZoneHeight", Native<ksMapIntOf<&MapEngine::GetZoneHeight>>, 1},
    {"GetZoneLayer", Native<ksMapIntOf<&MapEngine::GetZoneLayer>>, 1},
    {"SetZoneLayer", Native<ksMapSetInt<&MapEngine::SetZoneLayer>>, 2},
};

}  // namespace

bool RegisterMapLayersFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapLayerFunctions);
}

}  // namespace kestal
