// Sound files as the decoders see them through the engine's file interface:
// format detection, then decoding to the end and seeking back.
#include <sanitizer/lsan_interface.h>

#include <vector>

#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "platform/audio/SampleSource.h"

KESTAL_FUZZ_QUIET

namespace {

// libsndfile keeps libvorbis's header state when an Ogg stream it rejects
// breaks off after the first header; that allocation is the library's, so
// leak checking skips the sampled-format open (decoding stays checked).
kestal::SampleSourcePtr Open(const kestal::AudioFilePtr& file) {
  __lsan_disable();
  kestal::SampleSourcePtr source = kestal::OpenSndfileSource(file);
  __lsan_enable();
  if (source || !file->Seek(0, kestal::AudioFileAdapter::kBegin)) return source;
  return kestal::OpenModuleSource(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  auto file =
      std::make_shared<AudioFileAdapter>(std::make_unique<MemoryFile>(fuzz::Bytes(data, size)));
  SampleSourcePtr source = Open(file);
  if (!source) return 0;
  if (source->Channels() < 1 || source->Channels() > 2 || source->Rate() <= 0) __builtin_trap();
  std::vector<int16_t> buffer(4096 * 2);
  // Decoding stops at a bound: a tiny file may claim hours of sound.
  for (int read = 0, n; read < 1 << 20 && (n = source->Read(buffer.data(), 4096)) > 0; read += n) {
    if (n > 4096) __builtin_trap();
  }
  if (source->IsSeekable()) {
    source->SetPosition(source->GetLength() / 2);
    source->Read(buffer.data(), 4096);
  }
  return 0;
}
