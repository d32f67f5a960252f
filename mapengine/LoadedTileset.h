// The drawable side of a tileset: one driver image per tile, made from the
// tile's pixels, with two flags found once per tile so the renderer can skip
// a tile that draws nothing (every alpha 0) and knows one that covers its
// cell (every alpha 255). A copy of each tile with every alpha 0, for the
// projective render's reflection pass, is made the first time it is asked
// for. The images belong to this object and are destroyed through the
// driver.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/DriverInterface.h"

namespace kestal {

class Image32;
class Tileset;

class LoadedTileset {
 public:
  LoadedTileset() = default;
  ~LoadedTileset();
  LoadedTileset(const LoadedTileset&) = delete;
  LoadedTileset& operator=(const LoadedTileset&) = delete;

  // Images for every tile of the tileset; false (and nothing kept) when the
  // driver cannot make one.
  bool Build(const Tileset& tileset);
  // Images for the tiles from index first on; false (and nothing added)
  // when one cannot be made.
  bool Append(const Tileset& tileset, int first);
  // Makes tile index's image again from its pixels.
  bool Rebuild(int index, const Image32& pixels);
  void Clear();

  int Count() const { return int(tiles_.size()); }
  IMAGE Image(int index) const { return tiles_[size_t(index)].image; }
  // The tile's image with every alpha 0, made from pixels (the tile's) when
  // first asked for; null when the driver cannot make it.
  IMAGE Transparent(int index, const Image32& pixels);
  bool IsEmpty(int index) const { return tiles_[size_t(index)].empty; }
  bool IsOpaque(int index) const { return tiles_[size_t(index)].opaque; }

 private:
  struct Entry {
    IMAGE image = nullptr;
    IMAGE transparent = nullptr;
    bool empty = false;
    bool opaque = false;
  };
  static bool Make(const Image32& pixels, Entry& entry);
  static void Destroy(Entry& entry);

  std::vector<Entry> tiles_;
};

}  // namespace kestal
