// Converts a Tiled map (.tmx) into a map file (.rmp) with its tileset embedded,
// or written beside it with -tileset.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "tools/map_from_tmx/TmxReader.h"

using namespace kestal;

int main(int argc, char** argv) {
  int fps = 60;
  std::string tileset_file;
  std::vector<std::string> files;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-fps" && i + 1 < argc) fps = std::atoi(argv[++i]);
    else if (a == "-tileset" && i + 1 < argc) tileset_file = argv[++i];
    else if (!a.empty() && a[0] == '-') bad = true;
    else files.push_back(a);
  }
  if (bad || files.size() != 2 || fps < 1) {
    std::printf("usage: map_from_tmx [-fps rate] [-tileset name.rts] map.tmx output.rmp\n"
                "Tile animation durations are turned into frames at rate (default 60).\n");
    return 2;
  }
  Map map;
  std::string error;
  if (!ReadTmx(files[0], fps, map, error)) {
    std::printf("%s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  if (!tileset_file.empty()) {
    const size_t slash = files[1].rfind('/');
    const std::string directory = slash == std::string::npos ? "" : files[1].substr(0, slash + 1);
    map.tileset_file = tileset_file;
    if (!map.tileset.save(directory + tileset_file, DiskFileSystem())) {
      std::printf("Could not write '%s'\n", (directory + tileset_file).c_str());
      return 1;
    }
  }
  if (!map.write(files[1], DiskFileSystem())) {
    std::printf("Could not write '%s'\n", files[1].c_str());
    return 1;
  }
  std::printf("%s: %d layers, %d tiles, %d entities, %d zones\n", files[1].c_str(),
              map.numLayers(), map.tileset.numTiles(), int(map.entities.size()),
              int(map.zones.size()));
  return 0;
}
