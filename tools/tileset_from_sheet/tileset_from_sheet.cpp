// Makes a tileset (.rts) from a tile sheet picture: tiles are cut left to
// right, top to bottom, with an optional margin around the sheet and spacing
// between tiles (the layout Tiled uses).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/Tileset.h"
#include "graphics/ImageFile.h"

using namespace kestal;

namespace {

void Usage() {
  std::printf("usage: tileset_from_sheet -tile WxH [-margin n] [-spacing n] sheet.png output.rts\n");
}

}  // namespace

int main(int argc, char** argv) {
  int tile_w = 0, tile_h = 0, margin = 0, spacing = 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-tile" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &tile_w, &tile_h) != 2) tile_w = 0;
    } else if (a == "-margin" && i + 1 < argc) {
      margin = std::atoi(argv[++i]);
    } else if (a == "-spacing" && i + 1 < argc) {
      spacing = std::atoi(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      tile_w = 0;
      break;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2 || tile_w < 1 || tile_h < 1 || tile_w > 4096 || tile_h > 4096 ||
      margin < 0 || spacing < 0) {
    Usage();
    return 2;
  }
  Image32 sheet;
  if (!LoadImageFile(sheet, files[0], DiskFileSystem())) {
    std::printf("Could not read the sheet '%s'\n", files[0].c_str());
    return 1;
  }
  const int columns = (sheet.width() - 2 * margin + spacing) / (tile_w + spacing);
  const int rows = (sheet.height() - 2 * margin + spacing) / (tile_h + spacing);
  if (columns < 1 || rows < 1 || columns * rows > 65535) {
    std::printf("The sheet (%dx%d) does not hold tiles of %dx%d\n", sheet.width(),
                sheet.height(), tile_w, tile_h);
    return 1;
  }
  Tileset tileset;
  tileset.create(tile_w, tile_h, columns * rows);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      Image32& image = tileset.tile(row * columns + column).image;
      const int left = margin + column * (tile_w + spacing), top = margin + row * (tile_h + spacing);
      for (int y = 0; y < tile_h; ++y)
        for (int x = 0; x < tile_w; ++x)
          image.pixels()[y * tile_w + x] = sheet.getPixel(left + x, top + y);
    }
  }
  if (!tileset.save(files[1], DiskFileSystem())) {
    std::printf("Could not write '%s'\n", files[1].c_str());
    return 1;
  }
  std::printf("%s: %d tiles of %dx%d\n", files[1].c_str(), columns * rows, tile_w, tile_h);
  return 0;
}
