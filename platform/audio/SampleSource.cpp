/*
 * Chooses a decoder for a file by trying one opener after the other, and turns a source into one
 * held in memory by reading it to its end. The memory source then serves reads by copying from its
 * samples, with a position kept between 0 and its length.
 */
#include "platform/audio/SampleSource.h"

#include <algorithm>
#include <cstring>

namespace kestal {

namespace {

class MemorySource : public SampleSource {
 public:
  MemorySource(std::vector<int16_t> samples, int channels, int rate)
      : samples_(std::move(samples)), channels_(channels), rate_(rate) {}
  int Channels() const override { return channels_; }
  int Rate() const override { return rate_; }
  int Read(int16_t* out, int frames) override {
    // At the end this is 0, so nothing is copied.
    int n = std::min(frames, GetLength() - position_);
    std::memcpy(out, samples_.data() + size_t(position_) * channels_,
                size_t(n) * channels_ * sizeof(int16_t));
    position_ += n;
    return n;
  }
  bool IsSeekable() const override { return true; }
  int GetLength() const override { return int(samples_.size() / channels_); }
  void SetPosition(int frame) override { position_ = std::clamp(frame, 0, GetLength()); }
  int GetPosition() const override { return position_; }

 private:
  std::vector<int16_t> samples_;
  int channels_, rate_;
  int position_ = 0;
};

}  // namespace

SampleSourcePtr OpenSampleSource(const AudioFilePtr& file) {
  if (!file) return nullptr;
  if (auto source = OpenSndfileSource(file)) return source;
  // The first attempt may have moved the file position, and the module reader must start from the
  // beginning.
  if (!file->Seek(0, AudioFileAdapter::kBegin)) return nullptr;
  return OpenModuleSource(file);
}

// Reads on from the source's current position, without rewinding it.
SampleSourcePtr LoadWhole(SampleSource& source) {
  const int channels = source.Channels();
  std::vector<int16_t> samples;
  if (source.GetLength() > 0) samples.reserve(size_t(source.GetLength()) * channels);
  const int kChunk = 16384;
  size_t used = 0;
  for (;;) {
    // Makes room for a full chunk before each read; used counts samples, not frames. 20000 stereo
    // frames take two reads, 16384 then 3616, leaving used at 40000 and the rest to be trimmed.
    samples.resize(used + size_t(kChunk) * channels);
    int n = source.Read(samples.data() + used, kChunk);
    used += size_t(n) * channels;
    if (n < kChunk) break;
  }
  samples.resize(used);
  samples.shrink_to_fit();
  if (samples.empty()) return nullptr;
  return std::make_unique<MemorySource>(std::move(samples), channels, source.Rate());
}

}  // namespace kestal
