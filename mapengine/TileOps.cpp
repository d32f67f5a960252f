// The script-facing operations on tiles and the tileset, and the map and
// tileset objects' saves and appends. Changes live in memory only: nothing
// is written back unless a script saves.
#include <memory>

#include "engine/IEngine.h"
#include "graphics/ImageFile.h"
#include "mapengine/MapEngine.h"
#include "mapengine/RuntimeMap.h"
#include "platform/VideoDriver.h"

namespace kestal {

// The running test comes before the index test, so a stopped engine is reported as such even for a
// bad index. A null message stands for the default text, which carries the index.
bool MapEngine::NeedTile(const char* function, int tile, const char* message) {
  if (!NeedRunning(function)) return false;
  if (map_->IsTile(tile)) return true;
  return Fail(message == nullptr ? "Invalid tile_index: " + std::to_string(tile) : message);
}

bool MapEngine::GetNumTiles(int& count) {
  if (!NeedRunning("GetNumTiles")) return false;
  count = map_->NumTiles();
  return true;
}

// One size holds for the whole tileset, which is why SetTileImage and SetTileSurface compare
// against it.
bool MapEngine::GetTileWidth(int& width) {
  if (!NeedRunning("GetTileWidth")) return false;
  width = map_->tileset().tileWidth();
  return true;
}

bool MapEngine::GetTileHeight(int& height) {
  if (!NeedRunning("GetTileHeight")) return false;
  height = map_->tileset().tileHeight();
  return true;
}

// The stored value comes back even when it names no tile.
bool MapEngine::GetTile(int x, int y, int layer, int& tile) {
  if (!NeedLayer("GetTile", layer)) return false;
  const Layer& l = map_->layer(layer);
  // Valid cells end one short of the size: on a 20 x 15 layer, x = 20 or y = 15 is refused.
  if (x < 0 || y < 0 || x >= l.width() || y >= l.height())
    return Fail("Invalid x or y: x: " + std::to_string(x) + " y: " + std::to_string(y));
  tile = l.tile(x, y);
  return true;
}

bool MapEngine::SetTile(int x, int y, int layer, int tile) {
  if (!NeedLayer("SetTile", layer)) return false;
  Layer& l = map_->layer(layer);
  if (x < 0 || y < 0 || x >= l.width() || y >= l.height()) return Fail("Invalid x or y");
  // Stricter than GetTile: a value that names no tile can be read from a cell but not written to
  // one.
  if (!map_->IsTile(tile)) return Fail("Invalid tile_index: " + std::to_string(tile));
  l.setTile(x, y, tile);
  return true;
}

bool MapEngine::GetTileName(int tile, std::string& name) {
  if (!NeedTile("GetTileName", tile, nullptr)) return false;
  name = map_->tileset().tile(tile).name;
  return true;
}

bool MapEngine::GetTileImage(int tile, IMAGE& image) {
  if (!NeedTile("GetTileImage", tile, "Tile index does not exist")) return false;
  // Made from the tile's own stored pixels, so an animated tile gives its own picture and not the
  // frame it shows at the moment.
  image = CreateDriverImage(map_->tileset().tile(tile).image);
  return image ? true : Fail("GetTileImage() failed to create an image");
}

bool MapEngine::SetTileImage(int tile, IMAGE image) {
  if (!NeedTile("SetTileImage", tile, "Tile index does not exist")) return false;
  const DriverTable& video = Video();
  // The size is checked before the lock, so a mismatch returns with nothing to unlock. It has to
  // match exactly because SetTilePixels blits at 0, 0 without scaling.
  const int w = video.GetImageWidth(image), h = video.GetImageHeight(image);
  if (w != map_->tileset().tileWidth())
    return Fail("Image used in SetTileImage call doesn't match the tile width");
  if (h != map_->tileset().tileHeight())
    return Fail("Image used in SetTileImage call doesn't match the tile height");
  RGBA* pixels = video.LockImage(image);
  if (!pixels) return Fail("LockImage failed!!");
  const Image32 copy(w, h, pixels);
  // Unlocking before the result is tested means that no return after a successful lock leaves the
  // image locked.
  video.UnlockImage(image, 0);
  if (copy.empty() || !map_->SetTilePixels(tile, copy)) return Fail("SetTileImage() failed");
  return true;
}

bool MapEngine::GetTileSurface(int tile, std::unique_ptr<Image32>& surface) {
  if (!NeedTile("GetTileSurface", tile, "Tile index does not exist")) return false;
  // The caller owns this new surface; edits to it go back into the tile through SetTileSurface.
  surface = std::make_unique<Image32>(map_->tileset().tile(tile).image);
  return true;
}

bool MapEngine::SetTileSurface(int tile, const Image32& surface) {
  if (!NeedTile("SetTileSurface", tile, "Tile index does not exist")) return false;
  if (surface.width() != map_->tileset().tileWidth())
    return Fail("Image used in SetTileSurface call doesn't match the tile width");
  if (surface.height() != map_->tileset().tileHeight())
    return Fail("Image used in SetTileSurface call doesn't match the tile height");
  // SetTilePixels also rebuilds the tile's driver image, and its result is that of the rebuild.
  return map_->SetTilePixels(tile, surface) ? true : Fail("SetTileSurface() failed");
}

bool MapEngine::GetTileDelay(int tile, int& delay) {
  if (!NeedTile("GetTileDelay", tile, "Tile index does not exist")) return false;
  // This is the delay stored in the tileset, not the frames left in the running animation entry.
  delay = map_->tileset().tile(tile).delay;
  return true;
}

bool MapEngine::SetTileDelay(int tile, int delay) {
  if (!NeedTile("SetTileDelay", tile, "Tile index does not exist")) return false;
  // Zero is accepted; GetNextAnimatedTile then answers with the tile itself.
  if (delay < 0) return Fail("Delay must be greater than zero");
  // Animate reads a tile's delay when an entry moves onto that tile, so a count already under way
  // runs out unchanged.
  map_->tileset().setDelay(tile, delay);
  return true;
}

// These two work on the map opened last, also after the map engine stopped.
bool MapEngine::GetNextAnimatedTile(int tile, int& next) {
  if (!map_->IsTile(tile)) return Fail("Tile index does not exist");
  const Tile& t = map_->tileset().tile(tile);
  // If tile 5 has next tile 8, a delay of 10 gives 8 and a delay of 0 gives 5.
  next = t.delay > 0 ? t.next_tile : tile;
  return true;
}

bool MapEngine::SetNextAnimatedTile(int tile, int next) {
  // Both ends must exist, since an animation entry whose next index names no tile stops moving on.
  if (!map_->IsTile(tile) || !map_->IsTile(next)) return Fail("Tile index does not exist");
  // As with the delay, a running entry takes the new index only when it next moves onto this tile.
  map_->tileset().setNextTile(tile, next);
  return true;
}

bool MapEngine::ReplaceTilesOnLayer(int layer, int old_tile, int new_tile) {
  if (!NeedLayer("ReplaceTilesOnLayer", layer)) return false;
  // The old index must exist too, so cells whose value names no tile cannot be picked out for
  // replacement here.
  if (!map_->IsTile(old_tile)) return Fail("Invalid old tile index in ReplaceTilesOnLayer");
  if (!map_->IsTile(new_tile)) return Fail("Invalid new tile index in ReplaceTilesOnLayer");
  map_->layer(layer).replaceTiles(old_tile, new_tile);
  return true;
}

// --- The map and tileset objects (their callers report the failures) ---

bool MapEngine::SaveMap(const std::string& path) { return running_ && map_->Save(path, fs_); }

bool MapEngine::AppendLayer(int width, int height, int tile) {
  if (!running_ || !map_->AppendLayer(width, height, tile)) return false;
  // Keeps one renderer slot per layer: the existing slots stay as they are and the new layer
  // starts with null.
  layer_renderers_.resize(size_t(map_->NumLayers()), nullptr);
  return true;
}

// The running test comes first, so a stopped engine leaves the tileset unchanged.
bool MapEngine::AppendTiles(int count) { return running_ && map_->AppendTiles(count); }

bool MapEngine::SaveTileset(const std::string& path) {
  if (!running_) return false;
  map_->tileset().save(path, fs_);
  return true;
}

}  // namespace kestal
