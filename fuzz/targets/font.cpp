// Font files (.rfn), versions 1 and 2.
#include "formats/FontFile.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

// A file the reader refuses simply ends the run; in a font it accepts, each character must hold
// exactly width times height pixels.
KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("fonts/f.rfn", data, size);
  FontModel font;
  if (!ReadFontFile("fonts/f.rfn", fs, font)) return 0;
  for (const RgbaBitmap& c : font.characters)
    if (c.pixels.size() != size_t(c.width) * size_t(c.height)) __builtin_trap();
  return 0;
}
