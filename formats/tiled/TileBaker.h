// Grows a map's tileset with the tiles that Tiled draws but that the map's
// tiles cannot show as they are: the empty tile, flipped and rotated
// variants, variants tinted and faded by their layer, and tiles cut from
// pictures that do not sit on the grid. Each is made once and found again by
// what it shows, so a map pays only for the variants it uses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "formats/Tileset.h"

namespace kestal {

// A layer's colour as Tiled applies it: tint multiplies red, green and blue,
// opacity (with the tint's alpha) multiplies alpha.
struct LayerColour {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool identity() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  uint32_t key() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }
};

// The picture of a w x h tile under Tiled's flip flags (diagonal first, then
// horizontal, then vertical); a diagonal flip swaps the sides.
Image32 Flipped(const Image32& source, uint32_t flags);
std::vector<Segment> Flipped(const std::vector<Segment>& segments, int w, int h, uint32_t flags);
void ApplyColour(Image32& image, LayerColour colour);
// Straight-alpha source-over of source onto target at (x, y), clipped.
void DrawOver(Image32& target, const Image32& source, int x, int y);

class TileBaker {
 public:
  static constexpr int kMaxTiles = 65535;
  explicit TileBaker(Tileset& tileset) : tileset_(tileset) {}

  // A fully transparent tile.
  int Clear();
  // Tile index flipped by flags and coloured; an animated tile's variant
  // runs through the variants of its frames.
  int Variant(int index, uint32_t flags, LayerColour colour);
  // A tile showing exactly image (of the tile size).
  int Picture(const Image32& image);

  // The tiles given before the first variant was made: animations run
  // among these.
  void SetBase(int count) { base_ = count; }

  // False once the tileset would pass 65535 tiles.
  bool ok() const { return !full_; }

 private:
  int Append();  // a new tile, or -1 when the tileset is full
  int index_limit() const { return base_ < 0 ? tileset_.numTiles() : base_; }

  Tileset& tileset_;
  bool full_ = false;
  int clear_ = -1;
  int base_ = -1;
  std::map<std::tuple<int, uint32_t, uint32_t>, int> variants_;
  std::unordered_map<size_t, std::vector<int>> pictures_;  // by hash of the pixels
};

}  // namespace kestal
