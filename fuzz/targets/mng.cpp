// MNG animations through our libmng callbacks (stream reading, header, canvas).
#include "formats/Animation.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "fuzz/targets/Frames.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("animations/a.mng", data, size);
  std::unique_ptr<IAnimation> animation = OpenAnimation("animations/a.mng", fs);
  if (animation) fuzz::ReadFrames(*animation, 8);
  return 0;
}
