// Music playlists (.m3u).
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "platform/audio/Playlist.h"

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  fuzz::MemoryFileSystem fs;
  fs.Add("music/list.m3u", data, size);
  Playlist playlist;
  if (!playlist.Load("music/list.m3u", fs)) __builtin_trap();
  size_t total = 0;
  for (int i = 0; i < playlist.GetNumFiles(); ++i) total += playlist.GetFile(i).size() + 1;
  // Every kept line came out of the file: the entries never outgrow it.
  if (total > size + 1) __builtin_trap();
  return 0;
}
