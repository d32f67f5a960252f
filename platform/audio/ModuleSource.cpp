// Tracker modules (MOD, S3M, XM, IT and the rest libopenmpt knows), rendered
// to stereo. libopenmpt keeps the whole module in memory once loaded, so the
// file is not held after opening.
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/SampleSource.h"

namespace kestal {

namespace {

// Rendering, length and positions all use this one rate, so frames and seconds convert the same
// way throughout.
const int kModuleRate = 44100;

// Keeps reading until the request is filled, since one Read may return less; the end or an error
// stops it with the bytes so far. Each piece is limited to 1 << 30 bytes because the adapter takes
// an int.
size_t StreamRead(void* stream, void* dst, size_t bytes) {
  size_t total = 0;
  auto* file = static_cast<AudioFileAdapter*>(stream);
  while (total < bytes) {
    int got = file->Read(static_cast<char*>(dst) + total, int(std::min<size_t>(bytes - total, 1 << 30)));
    if (got <= 0) break;
    total += size_t(got);
  }
  return total;
}

// An unknown whence becomes -1, which the adapter's Seek refuses, so it is reported as a failure.
int StreamSeek(void* stream, int64_t offset, int whence) {
  int origin = whence == OPENMPT_STREAM_SEEK_SET   ? AudioFileAdapter::kBegin
               : whence == OPENMPT_STREAM_SEEK_CUR ? AudioFileAdapter::kCurrent
               : whence == OPENMPT_STREAM_SEEK_END ? AudioFileAdapter::kEnd
                                                   : -1;
  return static_cast<AudioFileAdapter*>(stream)->Seek(offset, origin) ? 0 : -1;
}

int64_t StreamTell(void* stream) { return static_cast<AudioFileAdapter*>(stream)->Tell(); }

// Owns the module and destroys it; positions and lengths are in frames at kModuleRate.
class ModuleSource : public SampleSource {
 public:
  explicit ModuleSource(openmpt_module* module)
      : module_(module),
        length_(int(openmpt_module_get_duration_seconds(module) * kModuleRate)) {}
  ~ModuleSource() override { openmpt_module_destroy(module_); }

  int Channels() const override { return 2; }
  int Rate() const override { return kModuleRate; }
  // Ends at the module's stated duration, so the position never passes the
  // length.
  int Read(int16_t* out, int frames) override {
    // With 1000 frames left, a request for 4096 is cut to 1000. A length of 0 sets no limit, and
    // libopenmpt then decides the end.
    if (length_ > 0) frames = std::min(frames, length_ - position_);
    // A position past the length makes the count negative, which must not reach the cast to
    // size_t.
    if (frames <= 0) return 0;
    int n = int(openmpt_module_read_interleaved_stereo(module_, kModuleRate, size_t(frames), out));
    position_ += n;
    return n;
  }
  bool IsSeekable() const override { return true; }
  int GetLength() const override { return length_; }
  void SetPosition(int frame) override {
    if (frame < 0) frame = 0;
    double at = openmpt_module_set_position_seconds(module_, double(frame) / kModuleRate);
    // The position is taken from what libopenmpt returns, as it may land somewhere other than the
    // time asked for.
    position_ = int(std::lround(at * kModuleRate));
  }
  int GetPosition() const override { return position_; }

 private:
  openmpt_module* module_;
  int length_;
  int position_ = 0;
};

}  // namespace

// The adapter is passed as a plain pointer, and the three callbacks cast it back to
// AudioFileAdapter, so the pointer given here must be exactly that type.
SampleSourcePtr OpenModuleSource(const AudioFilePtr& file) {
  openmpt_stream_callbacks callbacks = {StreamRead, StreamSeek, StreamTell};
  openmpt_module* module =
      openmpt_module_create2(callbacks, file.get(), openmpt_log_func_silent, nullptr,
                             openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  if (!module) return nullptr;
  return std::make_unique<ModuleSource>(module);
}

}  // namespace kestal
