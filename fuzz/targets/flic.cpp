// FLIC animations: header, every chunk type and the loop through the ring frame.
#include "formats/FlicAnimation.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "fuzz/targets/Frames.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("animations/a.flc", data, size);
  std::unique_ptr<IAnimation> animation = OpenAnimation("animations/a.flc", fs);
  if (animation) fuzz::ReadFrames(*animation, 12);
  return 0;
}
