// Makes a tileset (.rts) from a tile sheet picture: tiles are cut left to
// right, top to bottom, with an optional margin around the sheet and spacing
// between tiles (the layout Tiled uses). Given a Tiled tileset (.tsx) instead,
// it takes the picture and layout from it, and the tiles' names, collision
// shapes and animations too (an animated tile's frames after its first become
// tiles of their own after the tileset's, as map_from_tmx makes them).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/TileSheet.h"
#include "formats/Tileset.h"
#include "graphics/ImageFile.h"
#include "formats/tiled/TiledTileset.h"

using namespace kestal;

namespace {

// A tile_w of 0 also means that -tile was not given, which ParseOptions tests for a .tsx.
struct Options {
  int tile_w = 0, tile_h = 0, margin = 0, spacing = 0, fps = 60;
  std::vector<std::string> files;
};

void Usage() {
  std::printf(
      "usage: tileset_from_sheet -tile WxH [-margin n] [-spacing n] sheet.png output.rts\n"
      "       tileset_from_sheet [-fps rate] tiles.tsx output.rts\n"
      "A Tiled tileset (.tsx) gives the picture and its layout, and the tiles' names,\n"
      "collision shapes and animations (durations turned into frames at rate, default 60).\n");
}

// The length test comes first because the subtraction would wrap round for a text shorter than
// end. Case matters, so "A.TSX" does not end with ".tsx".
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-tile" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &o.tile_w, &o.tile_h) != 2) return false;
    } else if (a == "-margin" && i + 1 < argc) {
      o.margin = std::atoi(argv[++i]);
    } else if (a == "-spacing" && i + 1 < argc) {
      o.spacing = std::atoi(argv[++i]);
    } else if (a == "-fps" && i + 1 < argc) {
      o.fps = std::atoi(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else {
      o.files.push_back(a);
    }
  }
  if (o.files.size() != 2) return false;
  if (EndsWith(o.files[0], ".tsx")) return o.tile_w == 0 && o.fps >= 1;
  return o.tile_w >= 1 && o.tile_h >= 1 && o.tile_w <= 4096 && o.tile_h <= 4096 &&
         o.margin >= 0 && o.spacing >= 0 && o.margin <= 4096 && o.spacing <= 4096;
}

bool FromTsx(const Options& o, Tileset& tileset) {
  TiledTileset source;
  std::string error;
  if (ReadTsx(o.files[0], TiledFiles{DiskFileSystem(), false}, source, error)) {
    tileset.create(source.tile_width, source.tile_height, 0);
    if (AppendEngineTiles(source, o.fps, tileset, error)) return true;
  }
  std::printf("%s: %s\n", o.files[0].c_str(), error.c_str());
  return false;
}

bool FromSheet(const Options& o, Tileset& tileset) {
  Image32 sheet;
  if (!LoadImageFile(sheet, o.files[0], DiskFileSystem())) {
    std::printf("Could not read the sheet '%s'\n", o.files[0].c_str());
    return false;
  }
  std::string error;
  if (CutTileSheet(sheet, {o.tile_w, o.tile_h, o.margin, o.spacing}, tileset, error)) return true;
  std::printf("%s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 2;
  }
  Tileset tileset;
  // The same suffix test as in ParseOptions picks the reader, so each one gets options that were
  // checked for it. Both print their own message on failure.
  if (!(EndsWith(o.files[0], ".tsx") ? FromTsx(o, tileset) : FromSheet(o, tileset))) return 1;
  if (!tileset.save(o.files[1], DiskFileSystem())) {
    std::printf("Could not write '%s'\n", o.files[1].c_str());
    return 1;
  }
  std::printf("%s: %d tiles of %dx%d\n", o.files[1].c_str(), tileset.numTiles(),
              tileset.tileWidth(), tileset.tileHeight());
  return 0;
}
