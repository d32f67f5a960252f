// Tilesets (.rts): equally sized tiles with their animation link, reflection
// flag, name and obstruction segments. The same layout is stored inside a map
// file or in a file of its own, so reading and writing work on an open file at
// its current position.
#pragma once

#include <string>
#include <vector>

#include "graphics/Image32.h"

namespace kestal {

class IFile;
class IFileSystem;

struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline bool operator==(const Segment& a, const Segment& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

struct Tile {
  Image32 image;
  bool animated = false;
  bool reflective = false;
  int next_tile = 0;
  int delay = 0;
  std::string name;
  std::vector<Segment> segments;  // tile pixel coordinates
};
bool operator==(const Tile& a, const Tile& b);  // every field, pixels included

class Tileset {
 public:
  // Replaces the tiles by count new ones of the given size.
  void create(int tile_width, int tile_height, int count);
  void clear() { tiles_.clear(); }
  void appendTiles(int count);  // opaque black, not animated, no segments
  void truncate(int count) { tiles_.resize(size_t(count)); }  // keeps the first count tiles

  bool read(IFile& file);
  bool write(IFile& file) const;
  bool save(const std::string& name, IFileSystem& fs) const;

  int tileWidth() const { return tile_width_; }
  int tileHeight() const { return tile_height_; }
  int numTiles() const { return int(tiles_.size()); }
  Tile& tile(int index) { return tiles_[size_t(index)]; }
  const Tile& tile(int index) const { return tiles_[size_t(index)]; }
  void setNextTile(int index, int next) { tiles_[size_t(index)].next_tile = next; }
  void setDelay(int index, int delay) { tiles_[size_t(index)].delay = delay; }

  bool operator==(const Tileset& other) const;  // tile size and every tile

 private:
  Tile NewTile() const;

  int tile_width_ = 0;
  int tile_height_ = 0;
  std::vector<Tile> tiles_;
};

}  // namespace kestal
