// The files a Tiled map or tileset under fuzzing may name: maps/tiles.png, a
// 16 x 8 picture of two 8 x 8 tiles, and maps/t.tsx, a tileset cut from it
// with an animation and a collision shape. The picture is made once by the
// engine's own writer.
#pragma once

#include <cstdio>
#include <string>

#include "files/DefaultFileSystem.h"
#include "files/WholeFile.h"
#include "formats/Tileset.h"
#include "fuzz/MemoryFileSystem.h"
#include "graphics/ImageFile.h"

namespace kestal::fuzz {

inline const std::string& TilesPicture() {
  static const std::string bytes = [] {
    Image32 picture(16, 8);
    for (int i = 0; i < 16 * 8; ++i)
      picture.pixels()[i] = RGBA{uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 2)};
    char path[] = "/tmp/kestal-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    std::string out;
    if (fd >= 0 && SaveImageFile(picture, path)) {
      std::unique_ptr<IFile> file = DiskFileSystem().Open(path, kFileRead);
      if (file) ReadWholeFile(*file, out);
    }
    if (fd >= 0) std::remove(path);
    return out;
  }();
  return bytes;
}

constexpr char kTsx[] =
    "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\" columns=\"2\">"
    "<image source=\"tiles.png\" width=\"16\" height=\"8\"/>"
    "<tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/>"
    "<frame tileid=\"1\" duration=\"50\"/></animation>"
    "<objectgroup><object id=\"1\" x=\"0\" y=\"0\" width=\"8\" height=\"4\"/></objectgroup>"
    "</tile></tileset>";

inline void AddTiledFiles(MemoryFileSystem& fs) {
  const std::string& png = TilesPicture();
  fs.Add("maps/tiles.png", reinterpret_cast<const uint8_t*>(png.data()), png.size());
  fs.Add("maps/t.tsx", reinterpret_cast<const uint8_t*>(kTsx), sizeof kTsx - 1);
}

// Every tile has the tileset's tile size, and every animation stays inside it.
inline void TrapUnlessTilesFit(const Tileset& tileset) {
  for (int i = 0; i < tileset.numTiles(); ++i) {
    const Tile& tile = tileset.tile(i);
    if (tile.image.width() != tileset.tileWidth() || tile.image.height() != tileset.tileHeight())
      __builtin_trap();
    if (tile.animated && (tile.next_tile < 0 || tile.next_tile >= tileset.numTiles()))
      __builtin_trap();
  }
}

}  // namespace kestal::fuzz
