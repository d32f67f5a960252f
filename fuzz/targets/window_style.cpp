// Window style files (.rws), versions 1 and 2.
#include "formats/WindowStyleFile.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("windowstyles/w.rws", data, size);
  WindowStyleModel style;
  // A refused file is a normal outcome and ends the run here. Once a style is accepted, a piece
  // whose pixel count differs from width times height stops the fuzzer.
  if (!ReadWindowStyleFile("windowstyles/w.rws", fs, style)) return 0;
  for (const RgbaBitmap& piece : style.pieces)
    if (piece.pixels.size() != size_t(piece.width) * size_t(piece.height)) __builtin_trap();
  return 0;
}
