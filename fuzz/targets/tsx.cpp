// Tiled tilesets (.tsx) as tileset_from_sheet reads them: the input is
// maps/t.tsx, beside it the picture of fuzz/TiledFiles.h. A tileset that
// reads becomes engine tiles of its tile size whose animations stay inside it.
#include "formats/tiled/TiledTileset.h"
#include "fuzz/Quiet.h"
#include "fuzz/TiledFiles.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fuzz::AddTiledFiles(fs);
  fs.Add("maps/t.tsx", data, size);
  TiledTileset source;
  std::string error;
  if (!ReadTsx("maps/t.tsx", TiledFiles{fs, true}, source, error)) return 0;
  Tileset tileset;
  tileset.create(source.tile_width, source.tile_height, 0);
  if (AppendEngineTiles(source, 60, tileset, error)) fuzz::TrapUnlessTilesFit(tileset);
  return 0;
}
