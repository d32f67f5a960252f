// Recordings (.krec): the chunk reader and then every item of the stream,
// as a replay reads them before it runs.
#include <cstddef>
#include <cstdint>

#include "formats/Recording.h"
#include "fuzz/MemoryFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestal::RecordingFile file;
  std::string error;
  if (!kestal::ParseRecording(kestal::fuzz::Bytes(data, size), file, error)) return 0;
  kestal::ItemReader items(&file.items);
  while (!items.AtEnd() && items.Skip()) {
  }
  return 0;
}
