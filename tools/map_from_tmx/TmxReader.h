// Reading a Tiled map (.tmx, orthogonal, finite) into the engine's map model.
//
// Tile layers become map layers (CSV, XML or base64 data, uncompressed, zlib
// or gzip); a layer's "reflective" property marks it reflective and its
// "scroll_x" and "scroll_y" properties (pixels per frame) scroll it. The
// map's tilesets (inline or .tsx) are appended in order, so a Tiled gid
// becomes an index into the combined tileset; empty cells use tile 0. A
// tileset comes either from a tileset already converted by
// tileset_from_sheet or is cut from its picture here, with the same rules
// (tools/tiled/TiledTileset.h). Objects of the class (or type) "person",
// "trigger" or "zone" become persons, triggers and zones on the last tile
// layer above them, and "obstruction" shapes that layer's segments; a person
// or trigger drawn as a rectangle or tile stands at its centre. Properties
// name the spriteset and scripts; map properties give the music, start
// position and direction, and map scripts.
#pragma once

#include <string>
#include <vector>

#include "formats/Map.h"

namespace kestal {

// False with a message in error when the file cannot be converted. The map's
// first tiles.size() tilesets are taken from tiles, in order.
bool ReadTmx(const std::string& path, int fps, const std::vector<Tileset>& tiles, Map& map,
             std::string& error);

}  // namespace kestal
