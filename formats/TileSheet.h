// Cutting a tile sheet picture into a tileset: tiles of one size left to
// right, top to bottom, with a margin around the sheet and spacing between
// tiles. Sizes and counts are checked before anything is cut.
#pragma once

#include <string>

#include "formats/Tileset.h"

namespace kestal {

struct SheetLayout {
  int tile_width = 0, tile_height = 0;  // 1 to 4096
  int margin = 0, spacing = 0;          // 0 to 4096
};

// False with a message when the layout is out of range or the sheet holds
// no tiles or more than a tileset file can count.
bool CutTileSheet(const Image32& sheet, const SheetLayout& layout, Tileset& tileset,
                  std::string& error);

}  // namespace kestal
