// Picture files through the engine's own IFile adapter, as LoadImage reads
// them: once under a name whose extension has a signature (the format is
// found from the data) and once as TGA, the one format found by its name.
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageHeader.h"

KESTAL_FUZZ_QUIET

// Some of SDL2_image's readers (SVG, XCF) lose small blocks on malformed
// files, which sanitize/lsan.supp names by the readers' functions. SDL is
// built without frame pointers, so only the slow unwinder records allocation
// stacks that reach them; the few large allocations of a decode can afford it.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

// Pictures the engine accepts may hold 2^28 pixels; decoding one takes gigabytes
// beyond the fuzzer's memory limit, so inputs declaring more than 2^24 are
// passed over (the header check itself is tested on its own).
constexpr int64_t kMostFuzzedPixels = int64_t(1) << 24;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  for (const char* name : {"images/x.png", "images/x.tga"}) {
    fs.Add(name, data, size);
    int64_t w, h;
    if (DeclaredImageSize(*fs.Open(name, kFileRead), name + 9, w, h) && w * h > kMostFuzzedPixels)
      continue;
    Image32 image(2, 2);
    const bool loaded = LoadImageFile(image, name, fs);
    const bool empty = image.width() == 0 && image.height() == 0 && !image.pixels();
    if (loaded ? image.width() <= 0 || image.height() <= 0 || !image.pixels() : !empty)
      __builtin_trap();
  }
  return 0;
}
