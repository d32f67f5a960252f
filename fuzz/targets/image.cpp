// Picture files through the engine's own IFile adapter, as LoadImage reads
// them: once under a name whose extension has a signature (the format is
// found from the data) and once as TGA, the one format chosen by its name.
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageHeader.h"

KESTAL_FUZZ_QUIET

// Inputs are the pictures the engine decodes (PNG, JPEG, BMP, GIF, TGA, PCX,
// WebP, TIFF, QOI and PNM; it refuses the rest before any decoder runs) up
// to 2^22 pixels: the engine accepts 2^28, whose decoding takes gigabytes
// beyond the fuzzer's memory limit (the header check is tested on its own).
constexpr int64_t kMostFuzzedPixels = int64_t(1) << 22;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  for (const char* name : {"images/x.png", "images/x.tga"}) {
    fs.Add(name, data, size);
    int64_t w, h;
    const std::unique_ptr<IFile> file = fs.Open(name, kFileRead);
    const std::string format = DecoderFormat(*file, name + 9);
    if (format.empty() || !DeclaredImageSize(*file, format, w, h) ||
        w > kMostFuzzedPixels || h > kMostFuzzedPixels || w * h > kMostFuzzedPixels)
      continue;
    Image32 image(2, 2);
    const bool loaded = LoadImageFile(image, name, fs);
    const bool empty = image.width() == 0 && image.height() == 0 && !image.pixels();
    if (loaded ? image.width() <= 0 || image.height() <= 0 || !image.pixels() : !empty)
      __builtin_trap();
  }
  return 0;
}
