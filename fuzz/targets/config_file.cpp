// Configuration files: parse, then read every key back in each type.
#include "files/ConfigFile.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"

// Looks for crashes only, as the results are discarded: a file that loads is walked by key index,
// then through its sections, where each value meets all three converters whatever its text looks
// like.
KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("game.kgm", data, size);
  ConfigFile config;
  if (!config.Load("game.kgm", &fs)) return 0;
  for (int i = 0; i < config.CountKeys(-1); ++i) config.GetKeyName(-1, i);
  for (const auto& [section, keys] : config.Sections())
    for (const auto& [key, value] : keys) {
      config.ReadInt(section, key, 0);
      config.ReadDouble(section, key, 0.0);
      config.ReadBool(section, key, false);
    }
  config.ReadString("", "missing", "default");
  return 0;
}
