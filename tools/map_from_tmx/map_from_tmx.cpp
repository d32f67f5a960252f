// Converts a Tiled map (.tmx) into a map file (.rmp) with its tileset embedded,
// or written beside it with -tileset. -tiles names a tileset converted by
// tileset_from_sheet, once for each of the map's tilesets in order, to embed
// instead of cutting the tiles again. -screen gives the game's screen size,
// which places parallax layers where Tiled shows them.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/DefaultFileSystem.h"
#include "formats/tiled/TmxReader.h"

using namespace kestal;

namespace {

// Adds the tileset at the end of tiles and reads it in place. A failed read leaves that entry
// behind, which does not matter as main then exits.
bool ReadTileset(const std::string& path, std::vector<Tileset>& tiles) {
  std::unique_ptr<IFile> file = DiskFileSystem().Open(path, kFileRead);
  tiles.emplace_back();
  if (file && tiles.back().read(*file)) return true;
  std::printf("Could not read the tileset '%s'\n", path.c_str());
  return false;
}

// The name is taken relative to the map file's directory: for the output "maps/town.rmp" and the
// name "town.rts" the tileset goes to "maps/town.rts", while the map records just "town.rts". An
// output without a slash uses the current directory.
bool WriteTileset(Map& map, const std::string& output, const std::string& name) {
  const size_t slash = output.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : output.substr(0, slash + 1);
  // This changes the map itself, so it has to happen before main writes the map file.
  map.tileset_file = name;
  if (map.tileset.save(directory + name, DiskFileSystem())) return true;
  std::printf("Could not write '%s'\n", (directory + name).c_str());
  return false;
}

// The map file keeps most counts, sizes and positions in 16 bits (layers and
// the start layer and direction in 8): a value past them would be written cut.
std::string TooLarge(const Map& map) {
  // The limits are inclusive: 255 layers pass and 256 do not. Negative values fail too, which
  // matters for positions, since objects can be placed left of or above the map.
  auto over = [](long long value, long long most) { return value < 0 || value > most; };
  if (over(map.numLayers(), 255)) return "more than 255 layers";
  if (over(long(map.entities.size()), 65535)) return "more than 65535 persons and triggers";
  if (over(long(map.zones.size()), 65535)) return "more than 65535 zones";
  if (over(map.start_x, 65535) || over(map.start_y, 65535)) return "a start outside 0 to 65535";
  if (over(map.start_layer, 255) || over(map.start_direction, 255))
    return "a start layer or direction past 255";
  for (int i = 0; i < kNumMapScripts; ++i)
    if (map.scripts[i].size() > 65535) return "a map script longer than 65535 bytes";
  if (map.music_file.size() > 65535) return "a music name longer than 65535 bytes";
  for (const Layer& layer : map.layers)
    if (layer.name.size() > 65535) return "a layer name longer than 65535 bytes";
  // Persons and triggers share one type, so every text is tested for both kinds; those that a kind
  // does not use are simply empty.
  for (const MapEntity& e : map.entities) {
    if (over(e.x, 65535) || over(e.y, 65535))
      return "a person or trigger outside 0 to 65535 pixels";
    std::string texts[] = {e.name, e.spriteset, e.trigger_script};
    for (const std::string& text : texts)
      if (text.size() > 65535) return "a name or script longer than 65535 bytes";
    for (const std::string& script : e.scripts)
      if (script.size() > 65535) return "a person script longer than 65535 bytes";
  }
  // Both corners need the test, as the far one is a sum: a zone at x 65000 with width 1000 starts
  // within range but ends at 66000.
  for (const MapZone& z : map.zones) {
    if (over(z.x1, 65535) || over(z.y1, 65535) || over(z.x2, 65535) || over(z.y2, 65535))
      return "a zone outside 0 to 65535 pixels";
    if (over(z.reactivate_steps, 65535)) return "a zone's reactivate_steps outside 0 to 65535";
    if (z.script.size() > 65535) return "a zone script longer than 65535 bytes";
  }
  // Long animation frames can pass the limit through the frame rate: 20 minutes at 60 frames a
  // second are 72000 frames.
  for (int i = 0; i < map.tileset.numTiles(); ++i) {
    const Tile& t = map.tileset.tile(i);
    if (over(t.delay, 65535)) return "a tile animation frame longer than 65535 frames";
    if (t.segments.size() > 65535 || t.name.size() > 65535)
      return "a tile with more than 65535 collision edges or a name longer than 65535 bytes";
    for (const Segment& s : t.segments)
      if (over(s.x1, 65535) || over(s.y1, 65535) || over(s.x2, 65535) || over(s.y2, 65535))
        return "a tile collision shape outside 0 to 65535 pixels";
  }
  return "";
}

}  // namespace

// Returns 2 for wrong usage, 1 when reading, checking or writing fails, and 0 on success.
int main(int argc, char** argv) {
  TmxView view;
  std::string tileset_file;
  std::vector<std::string> files, tile_files;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that needs a value but comes last fails its own test, falls through to the "-"
    // test further down and sets bad.
    if (a == "-fps" && i + 1 < argc) view.fps = std::atoi(argv[++i]);
    else if (a == "-tileset" && i + 1 < argc) tileset_file = argv[++i];
    else if (a == "-tiles" && i + 1 < argc) tile_files.push_back(argv[++i]);
    else if (a == "-screen" && i + 1 < argc)
      bad = std::sscanf(argv[++i], "%dx%d", &view.screen_width, &view.screen_height) != 2 ||
            view.screen_width < 1 || view.screen_height < 1;
    else if (!a.empty() && a[0] == '-') bad = true;
    else files.push_back(a);
  }
  // atoi gives 0 for text that is not a number, so such a rate is refused here as well.
  if (bad || files.size() != 2 || view.fps < 1) {
    std::printf("usage: map_from_tmx [-fps rate] [-screen WxH] [-tiles converted.rts]...\n"
                "       [-tileset name.rts] map.tmx output.rmp\n"
                "Tile animation durations are turned into frames at rate (default 60);\n"
                "parallax layers are placed for the game's screen size (default 320x240).\n");
    return 2;
  }
  // Command line order is kept, because the first converted tileset stands for the map's first
  // tileset, the second for its second, and so on.
  std::vector<Tileset> tiles;
  for (const std::string& name : tile_files)
    if (!ReadTileset(name, tiles)) return 1;
  Map map;
  std::string error;
  if (!ReadTmx(files[0], TiledFiles{DiskFileSystem(), false}, view, tiles, map, error)) {
    std::printf("%s: %s\n", files[0].c_str(), error.c_str());
    return 1;
  }
  // This comes before the first write, so a map that does not fit leaves no output behind. The
  // text returned completes the sentence printed here.
  if (const std::string what = TooLarge(map); !what.empty()) {
    std::printf("%s: the map has %s, which a map file cannot hold\n", files[0].c_str(),
                what.c_str());
    return 1;
  }
  // The tileset is written before the map, so a failure here does not leave a new map file naming
  // a tileset that could not be saved.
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
