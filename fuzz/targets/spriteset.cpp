// Spritesets (.rss), all three versions, with the by-name lookups a person uses.
#include "formats/Spriteset.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

// A spriteset that loads must keep two rules or the run traps: each image has the frame's size,
// and the base corners stay below the frame's width and height.
KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("spritesets/s.rss", data, size);
  Spriteset sprites;
  if (!sprites.read("spritesets/s.rss", fs)) return 0;
  for (int i = 0; i < sprites.numImages(); ++i) {
    const Image32& image = sprites.image(i);
    if (image.width() != sprites.frameWidth() || image.height() != sprites.frameHeight())
      __builtin_trap();
  }
  for (const char* name : {"north", "south", "extra 8", "none"}) {
    // The count for this same name bounds f, so a count of zero skips the lookups.
    const int frames = sprites.numFrames(name);
    for (int f = 0; f < frames; ++f) {
      sprites.frameIndex(name, f);
      sprites.frameDelay(name, f);
    }
  }
  int x1, y1, x2, y2;
  sprites.getBase(x1, y1, x2, y2);
  // With a frame width of 16, x 15 passes and 16 traps.
  if (x1 >= sprites.frameWidth() || x2 >= sprites.frameWidth() || y1 >= sprites.frameHeight() ||
      y2 >= sprites.frameHeight())
    __builtin_trap();
  return 0;
}
