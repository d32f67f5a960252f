// Tiled maps (.tmx) read as the engine reads one that a game opens: the
// input is maps/test.tmx, beside it the picture and .tsx of
// fuzz/TiledFiles.h. A map that reads has layers of its size whose cells all
// name tiles of its tileset, and tiles of the tileset's size whose
// animations stay inside it.
#include "formats/tiled/TmxReader.h"
#include "fuzz/Quiet.h"
#include "fuzz/TiledFiles.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fuzz::AddTiledFiles(fs);
  fs.Add("maps/test.tmx", data, size);
  Map map;
  std::string error;
  if (!ReadAnyMap("maps/test.tmx", fs, TmxView(), map, error)) return 0;
  const Tileset& tileset = map.tileset;
  for (const Layer& layer : map.layers) {
    if (layer.tiles().size() != size_t(layer.width()) * size_t(layer.height())) __builtin_trap();
    for (int index : layer.tiles())
      if (index < 0 || index >= tileset.numTiles()) __builtin_trap();
  }
  fuzz::TrapUnlessTilesFit(tileset);
  return 0;
}
