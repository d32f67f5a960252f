// Standard MIDI files (and RMID wrappers) read for their timing.
#include <vector>

#include "platform/audio/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  std::vector<uint8_t> bytes(data, data + size);
  MidiTiming timing;
  if (!UnwrapRmid(bytes) || !timing.Parse(bytes)) return 0;
  const int length = timing.LengthMs();
  if (length < 0) __builtin_trap();
  // Milliseconds and ticks convert back and forth in step.
  const int64_t end = timing.MsToTick(length);
  if (end < 0 || timing.MsToTick(length / 2.0) > end) __builtin_trap();
  return 0;
}
