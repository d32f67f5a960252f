/*
 * Builds the open map and edits it while keeping its side tables in step with the model:
 * animation_ holds an entry per tileset tile and settings_ one per layer, both found by index.
 * Load fills them all, the append methods grow model and tables together, and Animate advances the
 * entries that DisplayedTile reads.
 */
#include "mapengine/RuntimeMap.h"

#include <algorithm>

namespace kestal {

bool RuntimeMap::Load(const std::string& path, IFileSystem& fs, const TmxView& view,
                      std::string* error) {
  images_.Clear();
  Map map;
  std::string why;
  if (!ReadAnyMap(path, fs, view, map, why) || map.tileset.numTiles() == 0) {
    if (error) *error = why;
    return false;
  }
  map_ = std::move(map);
  if (!images_.Build(map_.tileset)) return false;
  settings_.assign(size_t(map_.numLayers()), LayerSettings());
  animation_.clear();
  for (int i = 0; i < NumTiles(); ++i) {
    const Tile& tile = map_.tileset.tile(i);
    // Each entry starts by showing its own tile, so a tile that is not animated keeps showing
    // itself.
    animation_.push_back({i, tile.delay, tile.next_tile});
  }
  FindAnimatedTiles();
  FindLargestSize();
  return true;
}

void RuntimeMap::FindAnimatedTiles() {
  animated_.clear();
  for (int i = 0; i < NumTiles(); ++i)
    if (map_.tileset.tile(i).animated) animated_.push_back(i);
}

void RuntimeMap::FindLargestSize() {
  largest_width_ = largest_height_ = 0;
  for (const Layer& layer : map_.layers) {
    if (layer.parallax) continue;
    largest_width_ = std::max(largest_width_, layer.width());
    largest_height_ = std::max(largest_height_, layer.height());
  }
}

void RuntimeMap::Animate() {
  for (LayerSettings& s : settings_) ++s.time;
  for (int i : animated_) {
    TileAnimation& a = animation_[size_t(i)];
    // An entry whose next index names no tile stays below 0 and is tried
    // again every frame; the count stops at the bottom of its range.
    if (a.frames_left > INT32_MIN) --a.frames_left;
    // A count of 0 still shows the current tile: with a delay of 2 the count goes 1, 0, -1 and the
    // entry moves on at the third call.
    if (a.frames_left >= 0 || !IsTile(a.next)) continue;
    const Tile& next = map_.tileset.tile(a.next);
    a.current = a.next;
    a.frames_left = next.delay;
    a.next = next.next_tile;
  }
}

bool RuntimeMap::SetTilePixels(int tile, const Image32& pixels) {
  Image32& target = map_.tileset.tile(tile).image;
  const BlendMode mode = target.blendMode();
  // REPLACE makes the blit overwrite the old pixels instead of mixing with them; the tile's own
  // mode comes back afterwards.
  target.setBlendMode(BlendMode::REPLACE);
  target.blitSurface(pixels, 0, 0);
  target.setBlendMode(mode);
  return images_.Rebuild(tile, target);
}

bool RuntimeMap::AppendTiles(int count) {
  if (count <= 0) return true;
  const int first = NumTiles();
  // Subtracting keeps a huge count from overflowing, as first + count could.
  if (count > kMaxTiles - first) return false;
  map_.tileset.appendTiles(count);
  if (!images_.Append(map_.tileset, first)) {
    map_.tileset.truncate(first);
    return false;
  }
  // Entries come only after the images succeed, so a failure has just the tileset to cut back.
  // animated_ is not rebuilt, so Animate does not step the new tiles.
  for (int i = first; i < NumTiles(); ++i) animation_.push_back({i, 0, 0});
  return true;
}

bool RuntimeMap::AppendLayer(int width, int height, int tile) {
  if (width < 1 || width > 4095 || height < 1 || height > 4095 || !IsTile(tile)) return false;
  Layer layer;
  if (!layer.resize(width, height)) return false;
  std::fill(layer.tiles().begin(), layer.tiles().end(), tile);
  map_.appendLayer(layer);
  settings_.emplace_back();
  FindLargestSize();
  return true;
}

bool RuntimeMap::Save(const std::string& path, IFileSystem& fs) {
  const int start = map_.start_layer;
  const bool parallax = IsLayer(start) && layer(start).parallax;
  const bool ok = map_.write(path, fs);
  // Put back even when the write failed.
  if (IsLayer(start)) layer(start).parallax = parallax;
  return ok;
}

}  // namespace kestal
