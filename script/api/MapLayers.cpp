// Layer and tile functions of the open map: layer sizes, flags and display
// settings, layer renderers, tiles with their pictures and animation.
#include <memory>

#include "graphics/Image32.h"
#include "script/api/Images.h"
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {

// A new image object that owns the tile's new image.
template <>
struct MapResult<IMAGE> {
  // The image arrives without an owner, so each way out of here must either hand it to a script
  // object or destroy it.
  static void Return(Call& c, IMAGE image) {
    // WrapImage's last argument makes the object the owner, so success has to return at once.
    // Falling through to the lines below would destroy an image that a live script object still
    // uses.
    if (JSObject* object = WrapImage(c.cx, image, true)) return c.ReturnObject(object);
    // No object took the image, so it goes back to the engine before the error is raised;
    // otherwise nothing would hold the handle and the image would leak.
    c.engine().DestroyImage(image);
    // The text is built from the call's own name because this conversion serves whichever bound
    // function yields an IMAGE. For a call named GetTileImage it reads "GetTileImage() failed!!".
    c.Error(c.Name() + "() failed!!");
  }
};

// A new surface object with the tile's pixels.
template <>
struct MapResult<std::unique_ptr<Image32>> {
  // Taking the unique_ptr by value makes this function the owner from the start. Unlike the IMAGE
  // conversion above it needs no release step on failure: a unique_ptr that still holds the pixels
  // frees them when it goes out of scope.
  static void Return(Call& c, std::unique_ptr<Image32> surface) {
    // After this line surface may be null, since it has been offered for moving, so nothing below
    // may read it.
    JSObject* object = WrapSurface(c.cx, std::move(surface));
    if (!object) return c.Error(c.Name() + "() failed!!");
    c.ReturnObject(object);
  }
};

namespace {

// One row binds one MapLayers method to its script name, parameter names and help text. The method
// is a template argument, so the native follows a changed signature by itself, while the parameter
// names and help must be kept in step by hand. The MapResult specialisations stand above because
// C++ wants an explicit specialisation declared before the first use that would instantiate it; a
// further one would have to go there too.
const NativeSpec kMapLayerFunctions[] = {
    MapFunction<&MapLayers::GetNumLayers>("GetNumLayers", "",
                                          "Returns the number of layers of the open map"),
    MapFunction<&MapLayers::GetLayerWidth>("GetLayerWidth", "layer",
                                           "Returns the layer's width in tiles"),
    MapFunction<&MapLayers::GetLayerHeight>("GetLayerHeight", "layer",
                                            "Returns the layer's height in tiles"),
    MapFunction<&MapLayers::SetLayerWidth>(
        "SetLayerWidth", "layer, width", "Resizes the layer to width tiles; new cells hold tile 0"),
    MapFunction<&MapLayers::SetLayerHeight>(
        "SetLayerHeight", "layer, height",
        "Resizes the layer to height tiles; new cells hold tile 0"),
    MapFunction<&MapLayers::GetLayerName>("GetLayerName", "layer", "Returns the layer's name"),
    MapFunction<&MapLayers::IsLayerVisible>("IsLayerVisible", "layer",
                                            "Returns whether the layer's tiles are drawn"),
    MapFunction<&MapLayers::SetLayerVisible>(
        "SetLayerVisible", "layer, visible",
        "Shows or hides the layer's tiles (its persons are still drawn)"),
    MapFunction<&MapLayers::IsLayerReflective>(
        "IsLayerReflective", "layer",
        "Returns whether the layer shows its persons mirrored beneath its tiles"),
    MapFunction<&MapLayers::SetLayerReflective>(
        "SetLayerReflective", "layer, reflective",
        "Sets whether the layer shows its persons mirrored beneath its see-through tiles"),
    MapFunction<&MapLayers::SetLayerScaleFactorX>(
        "SetLayerScaleFactorX", "layer, factor",
        "Scales the layer's drawing horizontally by factor (above 0)"),
    MapFunction<&MapLayers::SetLayerScaleFactorY>(
        "SetLayerScaleFactorY", "layer, factor",
        "Scales the layer's drawing vertically by factor (above 0)"),
    MapFunction<&MapLayers::GetLayerAngle>("GetLayerAngle", "layer",
                                           "Returns the layer's rotation in radians"),
    MapFunction<&MapLayers::SetLayerAngle>("SetLayerAngle", "layer, angle",
                                           "Rotates the layer's drawing by angle radians"),
    MapFunction<&MapLayers::SetLayerMask>(
        "SetLayerMask", "layer, color",
        "Tints the layer's tiles with the colour; alpha 0 hides them"),
    MapFunction<&MapLayers::GetLayerMask>("GetLayerMask", "layer",
                                          "Returns the layer's tint colour"),
    MapFunction<&MapLayers::SetLayerRenderer>(
        "SetLayerRenderer", "layer, script",
        "Sets a script run right after the layer and its persons are drawn"),
    MapFunction<&MapLayers::GetNumObstructionSegments>(
        "GetNumObstructionSegments", "layer",
        "Returns the number of obstruction lines of the layer"),
    MapFunction<&MapLayers::GetNumTiles>("GetNumTiles", "",
                                         "Returns the number of tiles of the map's tileset"),
    MapFunction<&MapLayers::GetTileWidth>("GetTileWidth", "", "Returns the tile width in pixels"),
    MapFunction<&MapLayers::GetTileHeight>("GetTileHeight", "",
                                           "Returns the tile height in pixels"),
    MapFunction<&MapLayers::GetTile>("GetTile", "x, y, layer",
                                     "Returns the tile index at cell (x, y) of the layer"),
    MapFunction<&MapLayers::SetTile>("SetTile", "x, y, layer, tile",
                                     "Puts the tile at cell (x, y) of the layer"),
    MapFunction<&MapLayers::GetTileName>("GetTileName", "tile", "Returns the tile's name"),
    MapFunction<&MapLayers::GetTileImage>("GetTileImage", "tile",
                                          "Returns a new image of the tile"),
    MapFunction<&MapLayers::SetTileImage>(
        "SetTileImage", "tile, image",
        "Replaces the tile's picture with an image of the tile's size"),
    MapFunction<&MapLayers::GetTileSurface>("GetTileSurface", "tile",
                                            "Returns a new surface holding the tile's pixels"),
    MapFunction<&MapLayers::SetTileSurface>(
        "SetTileSurface", "tile, surface",
        "Replaces the tile's picture with a surface of the tile's size"),
    MapFunction<&MapLayers::GetTileDelay>(
        "GetTileDelay", "tile",
        "Returns the frames the tile shows before the next tile of its animation"),
    MapFunction<&MapLayers::SetTileDelay>(
        "SetTileDelay", "tile, delay",
        "Sets the frames the tile shows before the next tile of its animation"),
    MapFunction<&MapLayers::GetNextAnimatedTile>(
        "GetNextAnimatedTile", "tile",
        "Returns the tile that follows in the animation (the tile itself when its delay is 0)"),
    MapFunction<&MapLayers::SetNextAnimatedTile>("SetNextAnimatedTile", "tile, next",
                                                 "Sets the tile that follows in the animation"),
    MapFunction<&MapLayers::ReplaceTilesOnLayer>(
        "ReplaceTilesOnLayer", "layer, old_tile, new_tile",
        "Replaces every old_tile of the layer with new_tile"),
};

}  // namespace

// The table carries neither a count nor an end marker, so its length comes from the array type; a
// plain pointer would lose it. The result is passed on untouched, which leaves it to the caller to
// act on false.
bool RegisterMapLayersFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapLayerFunctions);
}

// Built from the same table that is registered above, so a row added there shows up in both
// places. The empty last member is where kMapObjectsReference puts its class descriptions; this
// group has none to give.
const GroupReference kMapLayersReference = {
    "Layers and tiles",
    "The open map's layers, tiles and tile animation",
    kMapLayerFunctions,
    {},
};

}  // namespace kestal
