/*
 * Checks a layout against a picture, then fills the tileset with one section of the sheet per grid
 * cell; a failed check returns before the tileset is touched.
 */
#include "formats/TileSheet.h"

namespace kestal {

bool CutTileSheet(const Image32& sheet, const SheetLayout& o, Tileset& tileset,
                  std::string& error) {
  if (o.tile_width < 1 || o.tile_height < 1 || o.tile_width > 4096 || o.tile_height > 4096 ||
      o.margin < 0 || o.spacing < 0 || o.margin > 4096 || o.spacing > 4096) {
    error = "tile size, margin or spacing out of range";
    return false;
  }
  // The last tile has no spacing after it, so one spacing is added before dividing: a width of 52
  // with margin 1, spacing 1 and tiles of 16 gives 51 / 17 = 3.
  const int columns = (sheet.width() - 2 * o.margin + o.spacing) / (o.tile_width + o.spacing);
  const int rows = (sheet.height() - 2 * o.margin + o.spacing) / (o.tile_height + o.spacing);
  if (columns < 1 || rows < 1 || int64_t(columns) * rows > 65535) {
    error = "The sheet (" + std::to_string(sheet.width()) + "x" + std::to_string(sheet.height()) +
            ") does not hold tiles of " + std::to_string(o.tile_width) + "x" +
            std::to_string(o.tile_height);
    return false;
  }
  tileset.create(o.tile_width, o.tile_height, columns * rows);
  for (int i = 0; i < columns * rows; ++i) {
    const int left = o.margin + (i % columns) * (o.tile_width + o.spacing);
    const int top = o.margin + (i / columns) * (o.tile_height + o.spacing);
    tileset.tile(i).image = sheet.section(left, top, o.tile_width, o.tile_height);
  }
  return true;
}

}  // namespace kestal
