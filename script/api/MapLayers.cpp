// Layer, tile and zone-data functions of the open map. Each converts its
// arguments and calls the MapEngine operation of the same name.
#include <memory>

#include "graphics/Image32.h"
#include "script/Records.h"
#include "script/api/Reference.h"
#include "script/api/Images.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

// Shared by the layer getters that yield a bool. The engine's own return value says whether the
// layer could be read, and the flag comes back through the reference parameter. The two must not
// be mixed up: a hidden layer is a successful call with value false.
template <bool (MapEngine::*Get)(int, bool&)>
void ksLayerFlag(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  bool value = false;
  // The && order matters: the engine is asked only after the layer number converted, and a result
  // is returned only after the engine succeeded.
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(layer, value); }))
    c.ReturnBool(value);
}

// Counterpart of ksLayerFlag for writing. The member pointer is a template argument, so each
// engine method gets its own plain function that Native can wrap, and a method with another
// signature is refused when compiling.
template <bool (MapEngine::*Set)(int, bool)>
void ksSetLayerFlag(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const bool value = c.Bool(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(layer, value); });
}

// Serves both scale factors and the angle, which share the (int, double) form. The demand that a
// factor be above 0 is not tested here, since an angle may well be 0 or negative; it is left to
// the engine method.
template <bool (MapEngine::*Set)(int, double)>
void ksSetLayerNumber(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const double value = c.Double(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return (m.*Set)(layer, value); });
}

// The index is a layer for GetLayerName and a tile for GetTileName; the engine method given as Get
// decides which, and so also which range applies.
template <bool (MapEngine::*Get)(int, std::string&)>
void ksNameOf(Call& c) {
  if (!c.AtLeast(1)) return;
  const int index = c.Int(0);
  std::string name;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return (m.*Get)(index, name); }))
    c.ReturnString(name);
}

// Written out because ksLayerFlag carries a bool; this is the one layer getter here that yields a
// double. The starting 0 is not returned when the engine call fails.
void ksGetLayerAngle(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  double angle = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetLayerAngle(layer, angle); }))
    c.ReturnDouble(angle);
}

// The colour argument is converted even when the layer number was bad; c.ok() then covers both, so
// the layer is not tinted from half-converted arguments.
void ksSetLayerMask(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const RGBA mask = c.Color(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetLayerMask(layer, mask); });
}

// The mask is read into a local first, and the script object is made from it only after the engine
// succeeded, so a failed call creates no object.
void ksGetLayerMask(Call& c) {
  if (!c.AtLeast(1)) return;
  const int layer = c.Int(0);
  RGBA mask{};
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetLayerMask(layer, mask); }))
    c.ReturnObject(WrapColor(c.cx, mask));
}

// The second argument is script text that is stored for later, so a successful return says nothing
// about how the script will behave when the layer is drawn.
void ksSetLayerRenderer(Call& c) {
  if (!c.AtLeast(2)) return;
  const int layer = c.Int(0);
  const std::string text = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetLayerRenderer(layer, text); });
}

// The cell comes first and the layer last, unlike the other layer functions, which start with the
// layer. GetTile(3, 5, 0) reads column 3, row 5 of layer 0.
void ksGetTile(Call& c) {
  if (!c.AtLeast(3)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2);
  int tile = 0;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetTile(x, y, layer, tile); }))
    c.ReturnInt(tile);
}

// Four ints in a row give the compiler nothing to check, so their order here, in the engine call
// and in the table's argument text has to be kept the same.
void ksSetTile(Call& c) {
  if (!c.AtLeast(4)) return;
  const int x = c.Int(0), y = c.Int(1), layer = c.Int(2), tile = c.Int(3);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTile(x, y, layer, tile); });
}

// Hands a newly made image from the engine to a script object. Between the two steps this function
// is responsible for the image, so each way out after the engine call must either pass it on or
// destroy it.
void ksGetTileImage(Call& c) {
  if (!c.AtLeast(1)) return;
  const int tile = c.Int(0);
  IMAGE image = nullptr;
  // Returns without clean-up because no image has been obtained at this point.
  if (!c.ok() || !WithMap(c, [&](MapEngine& m) { return m.GetTileImage(tile, image); })) return;
  JSObject* object = WrapImage(c.cx, image, true);
  if (!object) {
    // No script object took the image over, so it is destroyed here; otherwise it would stay
    // allocated with nothing left to refer to it.
    c.engine().DestroyImage(image);
    return c.Error("GetTileImage() failed!!");
  }
  c.ReturnObject(object);
}

// The image still belongs to the script's object; it is only lent to the engine for this call and
// is not destroyed here.
void ksSetTileImage(Call& c) {
  if (!c.AtLeast(2)) return;
  const int tile = c.Int(0);
  IMAGE image = c.Image(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTileImage(tile, image); });
}

// Works like ksGetTileImage, but the unique_ptr carries the ownership, so the failure path needs
// no explicit destroy call.
void ksGetTileSurface(Call& c) {
  if (!c.AtLeast(1)) return;
  const int tile = c.Int(0);
  std::unique_ptr<Image32> surface;
  if (!c.ok() || !WithMap(c, [&](MapEngine& m) { return m.GetTileSurface(tile, surface); })) return;
  // After the move the local pointer is empty, so the pixels must not be reached through surface
  // from here on.
  JSObject* object = WrapSurface(c.cx, std::move(surface));
  if (!object) return c.Error("GetTileSurface() failed!!");
  c.ReturnObject(object);
}

// The surface is held as a pointer and dereferenced inside the lambda, which runs only when c.ok()
// holds. Moving the dereference ahead of that test could use a pointer from a failed conversion.
void ksSetTileSurface(Call& c) {
  if (!c.AtLeast(2)) return;
  const int tile = c.Int(0);
  Image32* surface = c.Surface(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetTileSurface(tile, *surface); });
}

// The tile to look for comes before the tile to put in its place: ReplaceTilesOnLayer(0, 7, 9)
// turns the 7s of layer 0 into 9s, and swapping the last two would do the reverse.
void ksReplaceTilesOnLayer(Call& c) {
  if (!c.AtLeast(3)) return;
  const int layer = c.Int(0), old_tile = c.Int(1), new_tile = c.Int(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.ReplaceTilesOnLayer(layer, old_tile, new_tile); });
}

// Rows with a plain form use shared wrappers: ksMapInt for a number without arguments, ksMapIntOf
// for a number looked up by one index, and ksMapSetInt for an index with a new value. The index
// may be a layer, a tile or a zone, so the argument text is what tells script authors which one is
// meant.
const NativeSpec kMapLayerFunctions[] = {
    {"GetNumLayers", Native<ksMapInt<&MapEngine::GetNumLayers>>, 0, "",
     "Returns the number of layers of the open map"},
    {"GetLayerWidth", Native<ksMapIntOf<&MapEngine::GetLayerWidth>>, 1, "layer",
     "Returns the layer's width in tiles"},
    {"GetLayerHeight", Native<ksMapIntOf<&MapEngine::GetLayerHeight>>, 1, "layer",
     "Returns the layer's height in tiles"},
    {"SetLayerWidth", Native<ksMapSetInt<&MapEngine::SetLayerWidth>>, 2, "layer, width",
     "Resizes the layer to width tiles; new cells hold tile 0"},
    {"SetLayerHeight", Native<ksMapSetInt<&MapEngine::SetLayerHeight>>, 2, "layer, height",
     "Resizes the layer to height tiles; new cells hold tile 0"},
    {"GetLayerName", Native<ksNameOf<&MapEngine::GetLayerName>>, 1, "layer",
     "Returns the layer's name"},
    {"IsLayerVisible", Native<ksLayerFlag<&MapEngine::IsLayerVisible>>, 1, "layer",
     "Returns whether the layer's tiles are drawn"},
    {"SetLayerVisible", Native<ksSetLayerFlag<&MapEngine::SetLayerVisible>>, 2, "layer, visible",
     "Shows or hides the layer's tiles (its persons are still drawn)"},
    {"IsLayerReflective", Native<ksLayerFlag<&MapEngine::IsLayerReflective>>, 1, "layer",
     "Returns whether the layer shows its persons mirrored beneath its tiles"},
    {"SetLayerReflective", Native<ksSetLayerFlag<&MapEngine::SetLayerReflective>>, 2,
     "layer, reflective",
     "Sets whether the layer shows its persons mirrored beneath its see-through tiles"},
    {"SetLayerScaleFactorX", Native<ksSetLayerNumber<&MapEngine::SetLayerScaleFactorX>>, 2,
     "layer, factor", "Scales the layer's drawing horizontally by factor (above 0)"},
    {"SetLayerScaleFactorY", Native<ksSetLayerNumber<&MapEngine::SetLayerScaleFactorY>>, 2,
     "layer, factor", "Scales the layer's drawing vertically by factor (above 0)"},
    {"GetLayerAngle", Native<ksGetLayerAngle>, 1, "layer",
     "Returns the layer's rotation in radians"},
    {"SetLayerAngle", Native<ksSetLayerNumber<&MapEngine::SetLayerAngle>>, 2, "layer, angle",
     "Rotates the layer's drawing by angle radians"},
    {"SetLayerMask", Native<ksSetLayerMask>, 2, "layer, color",
     "Tints the layer's tiles with the colour; alpha 0 hides them"},
    {"GetLayerMask", Native<ksGetLayerMask>, 1, "layer", "Returns the layer's tint colour"},
    {"SetLayerRenderer", Native<ksSetLayerRenderer>, 2, "layer, script",
     "Sets a script run right after the layer and its persons are drawn"},
    {"GetNumObstructionSegments", Native<ksMapIntOf<&MapEngine::GetNumObstructionSegments>>, 1,
     "layer", "Returns the number of obstruction lines of the layer"},
    {"GetNumTiles", Native<ksMapInt<&MapEngine::GetNumTiles>>, 0, "",
     "Returns the number of tiles of the map's tileset"},
    {"GetTileWidth", Native<ksMapInt<&MapEngine::GetTileWidth>>, 0, "",
     "Returns the tile width in pixels"},
    {"GetTileHeight", Native<ksMapInt<&MapEngine::GetTileHeight>>, 0, "",
     "Returns the tile height in pixels"},
    {"GetTile", Native<ksGetTile>, 3, "x, y, layer",
     "Returns the tile index at cell (x, y) of the layer"},
    {"SetTile", Native<ksSetTile>, 4, "x, y, layer, tile",
     "Puts the tile at cell (x, y) of the layer"},
    {"GetTileName", Native<ksNameOf<&MapEngine::GetTileName>>, 1, "tile",
     "Returns the tile's name"},
    {"GetTileImage", Native<ksGetTileImage>, 1, "tile", "Returns a new image of the tile"},
    {"SetTileImage", Native<ksSetTileImage>, 2, "tile, image",
     "Replaces the tile's picture with an image of the tile's size"},
    {"GetTileSurface", Native<ksGetTileSurface>, 1, "tile",
     "Returns a new surface holding the tile's pixels"},
    {"SetTileSurface", Native<ksSetTileSurface>, 2, "tile, surface",
     "Replaces the tile's picture with a surface of the tile's size"},
    {"GetTileDelay", Native<ksMapIntOf<&MapEngine::GetTileDelay>>, 1, "tile",
     "Returns the frames the tile shows before the next tile of its animation"},
    {"SetTileDelay", Native<ksMapSetInt<&MapEngine::SetTileDelay>>, 2, "tile, delay",
     "Sets the frames the tile shows before the next tile of its animation"},
    {"GetNextAnimatedTile", Native<ksMapIntOf<&MapEngine::GetNextAnimatedTile>>, 1, "tile",
     "Returns the tile that follows in the animation (the tile itself when its delay is 0)"},
    {"SetNextAnimatedTile", Native<ksMapSetInt<&MapEngine::SetNextAnimatedTile>>, 2, "tile, next",
     "Sets the tile that follows in the animation"},
    {"ReplaceTilesOnLayer", Native<ksReplaceTilesOnLayer>, 3, "layer, old_tile, new_tile",
     "Replaces every old_tile of the layer with new_tile"},
    {"GetNumZones", Native<ksMapInt<&MapEngine::GetNumZones>>, 0, "",
     "Returns the number of zones of the open map"},
    {"GetZoneX", Native<ksMapIntOf<&MapEngine::GetZoneX>>, 1, "zone",
     "Returns the zone's left edge in pixels"},
    {"GetZoneY", Native<ksMapIntOf<&MapEngine::GetZoneY>>, 1, "zone",
     "Returns the zone's top edge in pixels"},
    {"GetZoneWidth", Native<ksMapIntOf<&MapEngine::GetZoneWidth>>, 1, "zone",
     "Returns the zone's width in pixels"},
    {"GetZoneHeight", Native<ksMapIntOf<&MapEngine::GetZoneHeight>>, 1, "zone",
     "Returns the zone's height in pixels"},
    {"GetZoneLayer", Native<ksMapIntOf<&MapEngine::GetZoneLayer>>, 1, "zone",
     "Returns the zone's layer"},
    {"SetZoneLayer", Native<ksMapSetInt<&MapEngine::SetZoneLayer>>, 2, "zone, layer",
     "Sets the layer the map data gives the zone (activation keeps the layer it had when the map "
     "opened)"},
};

}  // namespace

// Gives the whole table to DefineFunctions in one call, so a new function needs a row above and no
// change here.
bool RegisterMapLayersFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapLayerFunctions);
}

// The empty last member stands where other groups list their classes; this group defines none of
// its own.
const GroupReference kMapLayersReference = {
    "Layers, tiles and zones",
    "The open map's layers, tiles, tile animation and zone data",
    kMapLayerFunctions,
    {},
};

}  // namespace kestal
