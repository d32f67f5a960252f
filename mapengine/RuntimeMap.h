// The open map: the map file's model with its tileset, plus what the file
// does not store: a driver image per tile, the tile animation table, display
// settings per layer and the largest layer size. Built when a map opens and
// kept until the next one opens (the tile animation functions keep working
// on it after the map engine stops).
//
// Tile animation is per tileset tile, not per cell: each animated tile i has
// an entry {current, frames left, next}; every logical frame its count drops
// by one, and below 0 the entry moves on to its next tile, taking that
// tile's own delay and next index. Every cell holding tile i shows entry i's
// current tile. Only the animated tiles are stepped, so a frame costs the
// number of animated tiles, not the tileset's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/Map.h"
#include "formats/tiled/TmxReader.h"
#include "graphics/Color.h"
#include "mapengine/LoadedTileset.h"

namespace kestal {

class IFileSystem;

struct TileAnimation {
  int current = 0;
  int frames_left = 0;
  int next = 0;
};

struct LayerSettings {
  int64_t time = 0;  // logical frames since the map opened
  RGBA mask{255, 255, 255, 255};
  double angle = 0;  // radians
  double scale_x = 1, scale_y = 1;
};

class RuntimeMap {
 public:
  static constexpr int kMaxTiles = 65535;  // what a tileset file can count

  // Reads the map at path (a map file, or a Tiled map read for view) and its
  // tileset through fs and builds the rest. False when the file does not
  // read (a Tiled map says why in error), its tileset has no tiles, or the
  // tile images cannot be made.
  bool Load(const std::string& path, IFileSystem& fs, const TmxView& view = TmxView(),
            std::string* error = nullptr);

  Map& model() { return map_; }
  const Map& model() const { return map_; }
  Tileset& tileset() { return map_.tileset; }
  const Tileset& tileset() const { return map_.tileset; }
  const LoadedTileset& images() const { return images_; }
  // Tile tile's image with every alpha 0 (made when first asked for).
  IMAGE TransparentImage(int tile) { return images_.Transparent(tile, map_.tileset.tile(tile).image); }

  int NumLayers() const { return map_.numLayers(); }
  bool IsLayer(int layer) const { return layer >= 0 && layer < NumLayers(); }
  Layer& layer(int index) { return map_.layers[size_t(index)]; }
  const Layer& layer(int index) const { return map_.layers[size_t(index)]; }
  LayerSettings& settings(int layer) { return settings_[size_t(layer)]; }
  const LayerSettings& settings(int layer) const { return settings_[size_t(layer)]; }

  int NumTiles() const { return map_.tileset.numTiles(); }
  bool IsTile(int tile) const { return tile >= 0 && tile < NumTiles(); }
  // The tile that cells holding tile show now; -1 for a value that names no
  // tile (cells from a file may hold any 16-bit value).
  int DisplayedTile(int tile) const { return IsTile(tile) ? animation_[size_t(tile)].current : -1; }

  // In tiles, over the layers without parallax; 0 when every layer has it.
  int LargestWidth() const { return largest_width_; }
  int LargestHeight() const { return largest_height_; }

  // One logical frame: every layer's time, then the animated tiles.
  void Animate();

  // Copies pixels (the tile's size) into tile and makes its image again.
  bool SetTilePixels(int tile, const Image32& pixels);
  // Appends count opaque black tiles with their images and animation
  // entries, all or nothing; false past kMaxTiles tiles.
  bool AppendTiles(int count);
  // Appends a width x height layer (1 to 4095 each) of tile.
  bool AppendLayer(int width, int height, int tile);

  // Writes the map as it is now. The writer clears the start layer's
  // parallax flag in the model; the running layer gets it back.
  bool Save(const std::string& path, IFileSystem& fs);

 private:
  void FindLargestSize();
  void FindAnimatedTiles();

  Map map_;
  LoadedTileset images_;
  std::vector<TileAnimation> animation_;
  std::vector<int> animated_;  // indices of the tiles whose animated flag is set
  std::vector<LayerSettings> settings_;
  int largest_width_ = 0, largest_height_ = 0;
};

}  // namespace kestal
