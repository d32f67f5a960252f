// Converts a Tiled map (.tmx) into a map file (.rmp) with its tileset embedded,
// or written beside it with -tileset. -tiles names a tileset converted by
// tileset_from_sheet, once for each of the map's tilesets in order, to embed
// instead of cutting the tiles again.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "tools/map_from_tmx/TmxReader.h"

using namespace kestal;

namespace {

// Appends before reading, so the tilesets keep the order of the -tiles options that ReadTmx relies
// on. A failed read leaves an unfilled tileset at the back; main stops on false and does not use
// the list.
bool ReadTileset(const std::string& path, std::vector<Tileset>& tiles) {
  std::unique_ptr<IFile> file = DiskFileSystem().Open(path, kFileRead);
  tiles.emplace_back();
  if (file && tiles.back().read(*file)) return true;
  std::printf("Could not read the tileset '%s'\n", path.c_str());
  return false;
}

// The name is taken relative to the output's directory: output "maps/town.rmp" with name
// "town.rts" saves "maps/town.rts", while the map keeps just "town.rts".
bool WriteTileset(Map& map, const std::string& output, const std::string& name) {
  const size_t slash = output.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  map.tileset_file = name;
  if (map.tileset.save(directory + name, DiskFileSystem())) return true;
  std::printf("Could not write '%s'\n", (directory + name).c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int fps = 60;
  std::string tileset_file;
  std::vector<std::string> files, tile_files;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option counts only when a value follows it; a trailing "-fps" falls through to the dash
    // test and sets bad.
    if (a == "-fps" && i + 1 < argc) fps = std::atoi(argv[++i]);
    else if (a == "-tileset" && i + 1 < argc) tileset_file = argv[++i];
    else if (a == "-tiles" && i + 1 < argc) tile_files.push_back(argv[++i]);
    else if (!a.empty() && a[0] == '-') bad = true;
    else files.push_back(a);
  }
  // atoi gives 0 for text that is not a number, so fps < 1 also refuses "-fps abc".
  if (bad || files.size() != 2 || fps < 1) {
    std::printf("usage: map_from_tmx [-fps rate] [-tiles converted.rts]... [-tileset name.rts]\n"
                "       map.tmx output.rmp\n"
                "Tile animation durations are turned into frames at rate (default 60).\n");
    return 2;
  }
  std::vector<Tileset> tiles;
  for (const std::string& name : tile_files)
    if (!ReadTileset(name, tiles)) return 1;
  Map map;
  std::string error;
  if (!ReadTmx(files[0], fps, tiles, map, error)) {
    std::printf("%s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // This has to come before the map is written, because WriteTileset sets map.tileset_file, which
  // belongs to the map being saved.
  if (!tileset_file.empty() && !WriteTileset(map, files[1], tileset_file)) return 1;
  if (!map.write(files[1], DiskFileSystem())) {
    std::printf("Could not write '%s'\n", files[1].c_str());
    return 1;
  }
  std::printf("%s: %d layers, %d tiles, %d entities, %d zones\n", files[1].c_str(),
              map.numLayers(), map.tileset.numTiles(), int(map.entities.size()),
              int(map.zones.size()));
  return 0;
}
