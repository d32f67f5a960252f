// Tilesets (.rts) read from an open file; every tile of a loaded tileset has
// the tileset's tile size.
#include "formats/Tileset.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  MemoryFile file(fuzz::Bytes(data, size));
  Tileset tileset;
  if (!tileset.read(file)) return 0;
  for (int i = 0; i < tileset.numTiles(); ++i) {
    const Tile& tile = tileset.tile(i);
    if (tile.image.width() != tileset.tileWidth() || tile.image.height() != tileset.tileHeight())
      __builtin_trap();
  }
  return 0;
}
