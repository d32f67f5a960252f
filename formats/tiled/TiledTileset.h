// Tiled tilesets (a <tileset> inside a .tmx, or a .tsx file) as Tiled draws
// their tiles: cut from the tileset's picture with its margin and spacing, or
// one picture per tile (an image collection). A tile's "name" property (or
// its class) names it, "reflective" = true sets its reflection flag, its
// collision shapes become its obstruction segments and its animation a list
// of frames. Sizes, spacing, margins and counts are checked against the
// picture before anything is cut, so a hostile file is refused, not obeyed.
#pragma once

#include <tinyxml2.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/Tileset.h"
#include "formats/tiled/TiledXml.h"

namespace kestal {

struct TiledTile {
  Image32 image;  // its own size; empty where an image collection has no tile
  std::string name;
  bool reflective = false;
  std::vector<Segment> segments;            // tile pixel coordinates
  std::vector<std::pair<int, int>> frames;  // animation: tile id, duration in ms
};

struct TiledTileset {
  std::string name;
  int tile_width = 0, tile_height = 0;
  int offset_x = 0, offset_y = 0;  // the tileoffset every tile is drawn with
  std::vector<TiledTile> tiles;    // by tile id

  // Every tile is w x h (missing tiles of an image collection aside).
  bool Uniform(int w, int h) const;
};

// A map's <tileset> element: inline, or a reference to a .tsx named from the
// map at map_path.
bool ReadMapTileset(const tinyxml2::XMLElement* element, const std::string& map_path,
                    const TiledFiles& files, TiledTileset& out, std::string& error);
bool ReadTsx(const std::string& path, const TiledFiles& files, TiledTileset& out,
             std::string& error);

// Appends the tiles (all of the tileset's tile size) to tileset as engine
// tiles in id order, then one more tile for each animation frame after a
// tile's first: an animated tile shows its first frame and runs through its
// frames, and a tile that is only some other tile's frame stays still.
// Durations become frames at fps, so the engine changes frames on the first
// logical frame on which Tiled has. Next tiles point into tileset as a whole.
bool AppendEngineTiles(const TiledTileset& source, int fps, Tileset& tileset,
                       std::string& error);

}  // namespace kestal
