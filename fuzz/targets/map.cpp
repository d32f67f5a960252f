// Maps (.rmp) with an embedded tileset, or an external one: the input also
// serves as the file "maps/t.rts", so a map naming "t.rts" reads it too.
#include "formats/Map.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("maps/test.rmp", data, size);
  fs.Add("maps/t.rts", data, size);
  Map map;
  if (!map.read("maps/test.rmp", fs)) return 0;
  for (const Layer& layer : map.layers)
    if (layer.tiles().size() != size_t(layer.width()) * size_t(layer.height())) __builtin_trap();
  return 0;
}
