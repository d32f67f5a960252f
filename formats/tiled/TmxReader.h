// Reading a Tiled map (.tmx, orthogonal, finite or infinite) into the
// engine's map model, so that the map draws as Tiled draws it.
//
// Tile layers become map layers (CSV, XML or base64 data, uncompressed, zlib,
// gzip or zstd; an infinite map's chunks over the box of its used cells).
// Group layers are flattened, their visibility, offset, opacity, tint and
// parallax applied to their children. The map's tilesets (inline or .tsx)
// are appended in order, so gid g of a tileset whose first gid is f shows
// tile (g - f) of that tileset's block; then come the tiles Tiled draws that
// the blocks do not hold: an empty tile for empty cells, flipped and rotated
// variants, variants faded and tinted by their layer, a background colour,
// and the tiles cut from whatever does not sit on the grid (tiles larger or
// smaller than the grid, tile offsets, layer offsets that are not whole
// tiles, image layers, and tile objects, which get layers of their own).
// Animations are kept where a tile sits on the grid; a cell a tile's frame
// only appears in stays still. What the engine's map cannot hold is refused
// with a message that names it and says what to do instead.
//
// A layer's "reflective" property marks it reflective and its "scroll_x" and
// "scroll_y" properties (pixels per frame) scroll it. Objects of the class
// (or type) "person", "trigger" or "zone" become persons, triggers and zones
// on the last tile layer above them, and "obstruction" shapes that layer's
// segments; a person or trigger drawn as a rectangle or tile stands at its
// centre. Properties name the spriteset and scripts; map properties give the
// music, start position and direction (start_layer counts Tiled's tile
// layers), and map scripts.
#pragma once

#include <string>
#include <vector>

#include "formats/Map.h"
#include "formats/tiled/TiledXml.h"

namespace kestal {

// How the map will be shown: animation durations become frames at fps, and
// parallax layers are placed for a screen of this size, since Tiled lines
// them up when the view's centre is at the map's parallax origin and the
// engine when the view's top left corner is at the map's.
struct TmxView {
  int fps = 60;
  int screen_width = 320, screen_height = 240;
};

// False with a message in error when the map cannot be read as Tiled draws
// it. The map's first tiles.size() tilesets are taken from tiles, in order,
// as converted by tileset_from_sheet.
bool ReadTmx(const std::string& path, const TiledFiles& files, const TmxView& view,
             const std::vector<Tileset>& tiles, Map& map, std::string& error);

// Reads a map file for the engine: a .tmx through ReadTmx with its files
// confined to fs, anything else as a map file (.rmp). error says why a .tmx
// did not read; a map file's reader prints its own messages.
bool ReadAnyMap(const std::string& path, IFileSystem& fs, const TmxView& view, Map& map,
                std::string& error);

}  // namespace kestal
