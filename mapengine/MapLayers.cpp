/*
 * Answers the script functions that read or change the open map's layers, tiles and layer
 * renderers. A request first passes a check (NeedRunning, NeedLayer, NeedTile or a test of its
 * own), which on failure reports through the context and returns false; then it reaches the Layer,
 * its LayerSettings or the tileset through context_.map(). Plain layer access goes through
 * OnLayer, while setters that can refuse a value spell out the steps. renderers_ is indexed by
 * layer number and so has to follow the map's layer count: ResetRenderers sizes it, AppendLayer
 * and SetLayerRenderer extend it, and RunRenderer reads it.
 */
#include "mapengine/MapLayers.h"

#include "files/Directory.h"
#include "graphics/ImageFile.h"
#include "mapengine/MapContext.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {
namespace {

// Both ends are allowed: 1 and 4096 pass, 0 and 4097 fail. The size counts tiles, not pixels.
bool IsLayerSize(int size) { return size >= 1 && size <= 4096; }

}  // namespace

// The shared check, then the access to the layer and its settings.
template <class F>
bool MapLayers::OnLayer(const char* function, int layer, F access) {
  // The layer is looked up only once this check has accepted its index. On failure access is not
  // called, so the caller's output variable keeps its value. access returns nothing, so a setter
  // that may still fail after the check cannot use this helper.
  if (!context_.NeedLayer(function, layer)) return false;
  access(context_.map().layer(layer), context_.map().settings(layer));
  return true;
}

bool MapLayers::GetNumLayers(int& count) {
  if (!context_.NeedRunning("GetNumLayers")) return false;
  count = context_.map().NumLayers();
  return true;
}

bool MapLayers::GetLayerWidth(int layer, int& width) {
  return OnLayer("GetLayerWidth", layer, [&](Layer& l, LayerSettings& s) { width = l.width(); });
}

bool MapLayers::GetLayerHeight(int layer, int& height) {
  return OnLayer("GetLayerHeight", layer, [&](Layer& l, LayerSettings& s) { height = l.height(); });
}

bool MapLayers::GetLayerName(int layer, std::string& name) {
  return OnLayer("GetLayerName", layer, [&](Layer& l, LayerSettings& s) { name = l.name; });
}

bool MapLayers::IsLayerVisible(int layer, bool& visible) {
  return OnLayer("IsLayerVisible", layer, [&](Layer& l, LayerSettings& s) { visible = l.visible; });
}

bool MapLayers::SetLayerVisible(int layer, bool visible) {
  return OnLayer("SetLayerVisible", layer,
                 [&](Layer& l, LayerSettings& s) { l.visible = visible; });
}

bool MapLayers::IsLayerReflective(int layer, bool& reflective) {
  return OnLayer("IsLayerReflective", layer,
                 [&](Layer& l, LayerSettings& s) { reflective = l.reflective; });
}

bool MapLayers::SetLayerReflective(int layer, bool reflective) {
  return OnLayer("SetLayerReflective", layer,
                 [&](Layer& l, LayerSettings& s) { l.reflective = reflective; });
}

// The largest width and height are kept from the map's opening.
bool MapLayers::SetLayerWidth(int layer, int width) {
  if (!context_.NeedLayer("SetLayerWidth", layer)) return false;
  if (!IsLayerSize(width)) return context_.Fail("Invalid layer width: " + std::to_string(width));
  Layer& l = context_.map().layer(layer);
  // resize takes both dimensions, so the one that stays is read back from the layer: a 20 x 15
  // layer set to width 30 calls resize(30, 15).
  return l.resize(width, l.height()) ? true : context_.Fail("Resize failed!");
}

bool MapLayers::SetLayerHeight(int layer, int height) {
  if (!context_.NeedLayer("SetLayerHeight", layer)) return false;
  if (!IsLayerSize(height)) return context_.Fail("Invalid layer height: " + std::to_string(height));
  Layer& l = context_.map().layer(layer);
  return l.resize(l.width(), height) ? true : context_.Fail("Resize failed!");
}

bool MapLayers::SetLayerScaleFactorX(int layer, double factor) {
  if (!context_.NeedLayer("SetLayerScaleFactorX", layer)) return false;
  // Written as a negated comparison so that NaN is refused too; factor <= 0 would be false for NaN
  // and let it through.
  if (!(factor > 0)) return context_.Fail("Scale factor must be greater than zero");
  context_.map().settings(layer).scale_x = factor;
  return true;
}

bool MapLayers::SetLayerScaleFactorY(int layer, double factor) {
  if (!context_.NeedLayer("SetLayerScaleFactorY", layer)) return false;
  if (!(factor > 0)) return context_.Fail("Scale factor must be greater than zero");
  context_.map().settings(layer).scale_y = factor;
  return true;
}

bool MapLayers::GetLayerAngle(int layer, double& angle) {
  return OnLayer("GetLayerAngle", layer, [&](Layer& l, LayerSettings& s) { angle = s.angle; });
}

bool MapLayers::SetLayerAngle(int layer, double angle) {
  // The angle is stored as given, with no wrapping or range check.
  return OnLayer("SetLayerAngle", layer, [&](Layer& l, LayerSettings& s) { s.angle = angle; });
}

bool MapLayers::GetLayerMask(int layer, RGBA& mask) {
  return OnLayer("GetLayerMask", layer, [&](Layer& l, LayerSettings& s) { mask = s.mask; });
}

bool MapLayers::SetLayerMask(int layer, RGBA mask) {
  return OnLayer("SetLayerMask", layer, [&](Layer& l, LayerSettings& s) { s.mask = mask; });
}

bool MapLayers::GetNumObstructionSegments(int layer, int& count) {
  return OnLayer("GetNumObstructionSegments", layer,
                 [&](Layer& l, LayerSettings& s) { count = int(l.segments.size()); });
}

// --- Tiles ---

bool MapLayers::NeedTile(const char* function, int tile, const char* message) {
  // The running test comes before the map is asked about the tile, so a stopped engine is reported
  // as such and not as a bad index.
  if (!context_.NeedRunning(function)) return false;
  if (context_.map().IsTile(tile)) return true;
  // A null message selects the text with the index, such as "Invalid tile_index: 7"; otherwise the
  // caller's fixed text is used.
  return context_.Fail(message == nullptr ? "Invalid tile_index: " + std::to_string(tile)
                                          : message);
}

bool MapLayers::GetNumTiles(int& count) {
  if (!context_.NeedRunning("GetNumTiles")) return false;
  count = context_.map().NumTiles();
  return true;
}

bool MapLayers::GetTileWidth(int& width) {
  if (!context_.NeedRunning("GetTileWidth")) return false;
  width = context_.map().tileset().tileWidth();
  return true;
}

bool MapLayers::GetTileHeight(int& height) {
  if (!context_.NeedRunning("GetTileHeight")) return false;
  height = context_.map().tileset().tileHeight();
  return true;
}

// The stored value comes back even when it names no tile.
bool MapLayers::GetTile(int x, int y, int layer, int& tile) {
  if (!context_.NeedLayer("GetTile", layer)) return false;
  const Layer& l = context_.map().layer(layer);
  // Cells count from 0, so on a layer 20 tiles wide x = 19 is the last column and x = 20 fails.
  if (x < 0 || y < 0 || x >= l.width() || y >= l.height())
    return context_.Fail("Invalid x or y: x: " + std::to_string(x) + " y: " + std::to_string(y));
  tile = l.tile(x, y);
  return true;
}

bool MapLayers::SetTile(int x, int y, int layer, int tile) {
  if (!context_.NeedLayer("SetTile", layer)) return false;
  Layer& l = context_.map().layer(layer);
  if (x < 0 || y < 0 || x >= l.width() || y >= l.height()) return context_.Fail("Invalid x or y");
  // Unlike GetTile, which passes on whatever is stored, this refuses an index that names no tile,
  // so a script cannot put one into a cell here.
  if (!context_.map().IsTile(tile))
    return context_.Fail("Invalid tile_index: " + std::to_string(tile));
  l.setTile(x, y, tile);
  return true;
}

bool MapLayers::GetTileName(int tile, std::string& name) {
  if (!NeedTile("GetTileName", tile, nullptr)) return false;
  name = context_.map().tileset().tile(tile).name;
  return true;
}

bool MapLayers::GetTileImage(int tile, IMAGE& image) {
  if (!NeedTile("GetTileImage", tile, "Tile index does not exist")) return false;
  // image takes the result before it is tested, so a failed creation overwrites the caller's
  // former value as well.
  image = CreateDriverImage(context_.map().tileset().tile(tile).image);
  return image ? true : context_.Fail("GetTileImage() failed to create an image");
}

bool MapLayers::SetTileImage(int tile, IMAGE image) {
  if (!NeedTile("SetTileImage", tile, "Tile index does not exist")) return false;
  const DriverTable& video = Video();
  // The size is compared before the image is locked, so the two mismatch returns have no lock to
  // release.
  const int w = video.GetImageWidth(image), h = video.GetImageHeight(image);
  if (w != context_.map().tileset().tileWidth())
    return context_.Fail("Image used in SetTileImage call doesn't match the tile width");
  if (h != context_.map().tileset().tileHeight())
    return context_.Fail("Image used in SetTileImage call doesn't match the tile height");
  RGBA* pixels = video.LockImage(image);
  if (!pixels) return context_.Fail("LockImage failed!!");
  // The pixels are copied while the lock is held, because the pointer is only good until
  // UnlockImage. The tile is then changed from the copy, and a failure there leaves no lock
  // behind.
  const Image32 copy(w, h, pixels);
  video.UnlockImage(image, 0);
  if (copy.empty() || !context_.map().SetTilePixels(tile, copy))
    return context_.Fail("SetTileImage() failed");
  return true;
}

bool MapLayers::GetTileSurface(int tile, std::unique_ptr<Image32>& surface) {
  if (!NeedTile("GetTileSurface", tile, "Tile index does not exist")) return false;
  // The caller gets an Image32 object of its own; a script that edits it has to hand it to
  // SetTileSurface to change the tile.
  surface = std::make_unique<Image32>(context_.map().tileset().tile(tile).image);
  return true;
}

bool MapLayers::SetTileSurface(int tile, const Image32& surface) {
  if (!NeedTile("SetTileSurface", tile, "Tile index does not exist")) return false;
  // The tileset has one width and one height for its tiles, so a picture of another size is
  // refused, not scaled.
  if (surface.width() != context_.map().tileset().tileWidth())
    return context_.Fail("Image used in SetTileSurface call doesn't match the tile width");
  if (surface.height() != context_.map().tileset().tileHeight())
    return context_.Fail("Image used in SetTileSurface call doesn't match the tile height");
  return context_.map().SetTilePixels(tile, surface) ? true
                                                     : context_.Fail("SetTileSurface() failed");
}

bool MapLayers::GetTileDelay(int tile, int& delay) {
  if (!NeedTile("GetTileDelay", tile, "Tile index does not exist")) return false;
  delay = context_.map().tileset().tile(tile).delay;
  return true;
}

bool MapLayers::SetTileDelay(int tile, int delay) {
  if (!NeedTile("SetTileDelay", tile, "Tile index does not exist")) return false;
  // Zero is accepted and means that the tile does not animate: GetNextAnimatedTile then answers
  // the tile itself.
  if (delay < 0) return context_.Fail("Delay must be greater than zero");
  context_.map().tileset().setDelay(tile, delay);
  return true;
}

// These two work on the map opened last, also after the map engine stopped.
bool MapLayers::GetNextAnimatedTile(int tile, int& next) {
  if (!context_.map().IsTile(tile)) return context_.Fail("Tile index does not exist");
  const Tile& t = context_.map().tileset().tile(tile);
  // A link counts only with a positive delay. If tile 5 links to 6, the answer is 6 with a delay
  // of 8, but 5 with a delay of 0.
  next = t.delay > 0 ? t.next_tile : tile;
  return true;
}

bool MapLayers::SetNextAnimatedTile(int tile, int next) {
  // Both ends of the link must exist, so that following it does not lead out of the tileset. A
  // tile may link to itself.
  if (!context_.map().IsTile(tile) || !context_.map().IsTile(next))
    return context_.Fail("Tile index does not exist");
  context_.map().tileset().setNextTile(tile, next);
  return true;
}

bool MapLayers::ReplaceTilesOnLayer(int layer, int old_tile, int new_tile) {
  if (!context_.NeedLayer("ReplaceTilesOnLayer", layer)) return false;
  // Both indexes are checked before the first cell changes. Since old_tile must exist too, cells
  // holding an index that names no tile cannot be picked out for replacement.
  if (!context_.map().IsTile(old_tile))
    return context_.Fail("Invalid old tile index in ReplaceTilesOnLayer");
  if (!context_.map().IsTile(new_tile))
    return context_.Fail("Invalid new tile index in ReplaceTilesOnLayer");
  context_.map().layer(layer).replaceTiles(old_tile, new_tile);
  return true;
}

// --- Layer renderers ---

void MapLayers::ResetRenderers() {
  // Clearing first matters: resize alone would keep the slots of the previous map's layers. The
  // new map must already be open, as its layer count is read here.
  renderers_.clear();
  renderers_.resize(size_t(context_.map().NumLayers()));
}

// With no slots left, RunRenderer succeeds for any layer and reports that nothing ran.
void MapLayers::DropRenderers() { renderers_.clear(); }

bool MapLayers::SetLayerRenderer(int layer, const std::string& text) {
  if (!context_.NeedLayer("SetLayerRenderer", layer)) return false;
  // The slot is indexed below, so the vector is first brought up to the layer count. It only grows
  // here, which keeps the renderers of the other layers.
  if (renderers_.size() < size_t(context_.map().NumLayers()))
    renderers_.resize(size_t(context_.map().NumLayers()));
  std::string error;
  return context_.scripts.Compile(renderers_[size_t(layer)], text, error) ||
         context_.Fail("Could not compile layer renderer");
}

bool MapLayers::RunRenderer(int layer, bool& ran) {
  ran = false;
  // A negative layer becomes a huge size_t and is caught by the same test. A layer without a slot
  // counts as one without a renderer, not as a failure.
  if (size_t(layer) >= renderers_.size()) return true;
  const ScriptSlot& renderer = renderers_[size_t(layer)];
  // A renderer that causes its own layer to be drawn comes back here while it is running; skipping
  // it keeps it from starting inside itself.
  if (!renderer || renderer.Running()) return true;
  // Set before the script runs, so ran stays true even when the renderer fails; the return value
  // tells the two apart.
  ran = true;
  return context_.scripts.Run(renderer.get(),
                              "Could not execute layer renderer " + std::to_string(layer) + "\n");
}

// --- The map and tileset objects ---

// The path's rule, on "maps/" and the name: "Invalid filename" with the name.
bool MapLayers::NeedMapsName(const std::string& name, std::string& path) {
  // The rule is applied to the whole path, not to the bare name. path is filled in even when the
  // name is refused, so callers use it only after success.
  path = kMapsDirectory + name;
  return IsValidPath(path) || context_.FailWithMessage("Invalid filename: '" + name + "'");
}

bool MapLayers::SaveMap(const std::string& name, bool& written) {
  std::string path;
  // The name is judged before the engine's state, so a bad name gets its own message even when no
  // map engine runs.
  if (!NeedMapsName(name, path)) return false;
  if (!context_.running) return context_.Fail(std::string());
  // A write that fails still returns true, so the caller has to look at written to learn of it.
  written = context_.map().Save(path, context_.fs);
  return true;
}

bool MapLayers::AppendLayer(int width, int height, int tile) {
  // running is tested first, so a stopped engine leaves the map untouched.
  if (!context_.running || !context_.map().AppendLayer(width, height, tile))
    return context_.Fail(std::string());
  // Gives the new layer an empty slot and leaves the existing renderers in place.
  renderers_.resize(size_t(context_.map().NumLayers()));
  return true;
}

bool MapLayers::AppendTiles(int count) {
  return (context_.running && context_.map().AppendTiles(count)) || context_.Fail(std::string());
}

bool MapLayers::SaveTileset(const std::string& name) {
  std::string path;
  if (!NeedMapsName(name, path)) return false;
  if (!context_.running) return context_.Fail(std::string());
  context_.map().tileset().save(path, context_.fs);
  return true;
}

}  // namespace kestal
