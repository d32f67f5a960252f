// Reading a Tiled map (.tmx, orthogonal, finite) into the engine's map model.
//
// Tile layers become map layers (CSV, XML or base64 data, uncompressed, zlib
// or gzip). Every tileset of the map (inline or .tsx) is cut from its picture
// and appended in order, so a Tiled gid becomes an index into the combined
// tileset; empty cells use tile 0. Tile animations become chains of animated
// tiles, each frame's duration turned into map engine frames at the given
// rate. Collision rectangles, polygons and polylines of tiles become tile
// segments. Objects with the class (or type) "person", "trigger" or "zone"
// become persons, triggers and zones on the last tile layer above them; their
// properties name the spriteset and scripts. Map properties give the music,
// start position and map scripts.
#pragma once

#include <string>

#include "formats/Map.h"

namespace kestal {

// False with a message in error when the file cannot be converted.
bool ReadTmx(const std::string& path, int fps, Map& map, std::string& error);

}  // namespace kestal
