// Tile sheets as tileset_from_sheet cuts them: the input is a picture, and
// its last four bytes choose the tile size, margin and spacing (within and
// past their ranges). Every tile cut has the tile size.
#include "formats/TileSheet.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "graphics/ImageFile.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  if (size < 4) return 0;
  fuzz::MemoryFileSystem fs;
  fs.Add("sheet.png", data, size);
  Image32 sheet;
  if (!LoadImageFile(sheet, "sheet.png", fs)) return 0;
  const uint8_t* k = data + size - 4;
  const SheetLayout layout{k[0] % 33 - 1, k[1] % 33 - 1, k[2] % 9 - 1, k[3] % 9 - 1};
  Tileset tileset;
  std::string error;
  if (!CutTileSheet(sheet, layout, tileset, error)) return 0;
  for (int i = 0; i < tileset.numTiles(); ++i)
    if (tileset.tile(i).image.width() != layout.tile_width ||
        tileset.tile(i).image.height() != layout.tile_height)
      __builtin_trap();
  return 0;
}
