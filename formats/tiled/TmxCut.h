// Cutting pictures that do not sit on a map's grid into grid tiles: a tile
// larger or smaller than the grid, a tile or layer offset, an image layer, a
// tile object. The pictures of one layer are drawn in order, as Tiled draws
// them, and every cell takes what was drawn over it.
#pragma once

#include <string>
#include <vector>

#include "formats/Map.h"
#include "formats/tiled/TileBaker.h"

namespace kestal {

struct Sprite {
  const Image32* image = nullptr;
  int x = 0, y = 0;            // map pixels of the picture's top left corner
  int tile = -1;               // the tile showing it when it covers exactly one cell
  const std::string* animated = nullptr;  // why it cannot be cut, when it is animated
  std::vector<Segment> walls;  // its collision shapes, in map pixels
};

// The most pixels the pictures of one layer may cover, so a hostile file
// cannot make cutting take hours.
constexpr int64_t kMaxCutPixels = int64_t(1) << 28;

// Fills layer, already of the map's size, with what sprites draw: a cell
// that shows one sprite covering exactly that cell shows the sprite's tile,
// an empty cell the empty tile, any other cell a tile cut from the drawing.
// The walls of the sprites that are cut become the layer's segments. When
// wrap is set the layer is seen round and round: a picture past one edge is
// drawn in again from the other.
bool CutSprites(const std::vector<Sprite>& sprites, int tile_width, int tile_height, bool wrap,
                Layer& layer, TileBaker& baker, std::string& error);

}  // namespace kestal
