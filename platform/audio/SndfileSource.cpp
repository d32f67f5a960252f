// Sampled formats through libsndfile, reading the engine file through its
// virtual I/O. Files with more than two channels keep their first two.
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "platform/audio/SampleSource.h"

namespace kestal {

namespace {

sf_count_t FileLength(void* user) { return static_cast<AudioFileAdapter*>(user)->Size(); }

// Translates whence to the adapter's origins, with -1 for an unknown one, and returns the
// resulting position, or -1 on failure, as libsndfile expects.
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<AudioFileAdapter*>(user);
  int origin = whence == SEEK_SET   ? AudioFileAdapter::kBegin
               : whence == SEEK_CUR ? AudioFileAdapter::kCurrent
               : whence == SEEK_END ? AudioFileAdapter::kEnd
                                    : -1;
  if (!file->Seek(offset, origin)) return -1;
  return file->Tell();
}

sf_count_t FileRead(void* buffer, sf_count_t count, void* user) {
  auto* file = static_cast<AudioFileAdapter*>(user);
  sf_count_t total = 0;
  auto* bytes = static_cast<char*>(buffer);
  // Repeats short reads, because libsndfile takes a count below the request as the end of the
  // data. Each request is capped at 1 << 30 to fit the adapter's int.
  while (total < count) {
    int want = int(std::min<sf_count_t>(count - total, 1 << 30));
    int got = file->Read(bytes + total, want);
    if (got <= 0) break;
    total += got;
  }
  return total;
}

sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t FileTell(void* user) { return static_cast<AudioFileAdapter*>(user)->Tell(); }

SF_VIRTUAL_IO kVirtualIo = {FileLength, FileSeek, FileRead, FileWrite, FileTell};

// Holds file_ because libsndfile keeps only a raw pointer to the adapter. The destructor closes
// sf_ before the members go, so callbacks made while closing still find the file.
class SndfileSource : public SampleSource {
 public:
  SndfileSource(AudioFilePtr file, SNDFILE* sf, const SF_INFO& info)
      : file_(std::move(file)), sf_(sf), info_(info) {}
  ~SndfileSource() override { sf_close(sf_); }

  int Channels() const override { return std::min(info_.channels, 2); }
  int Rate() const override { return info_.samplerate; }

  int Read(int16_t* out, int frames) override {
    sf_count_t n;
    if (info_.channels <= 2) {
      n = sf_readf_short(sf_, out, frames);
    } else {
      // libsndfile writes every channel of a frame, more than out has room for, so wide files are
      // decoded aside. With 6 channels, frame 1 comes from wide_[6] and wide_[7].
      wide_.resize(size_t(frames) * info_.channels);
      n = sf_readf_short(sf_, wide_.data(), frames);
      for (sf_count_t i = 0; i < n; ++i) {
        out[2 * i] = wide_[i * info_.channels];
        out[2 * i + 1] = wide_[i * info_.channels + 1];
      }
    }
    if (n < 0) n = 0;
    position_ += int(n);
    return int(n);
  }

  bool IsSeekable() const override { return info_.seekable != 0; }
  int GetLength() const override {
    // Lengths of 1 << 30 frames or more are reported as unknown, which keeps the result within
    // int.
    return info_.frames > 0 && info_.frames < (1 << 30) ? int(info_.frames) : 0;
  }
  void SetPosition(int frame) override {
    if (frame < 0) frame = 0;
    sf_count_t at = sf_seek(sf_, frame, SEEK_SET);
    // A failed seek returns -1 and leaves position_ as it was.
    if (at >= 0) position_ = int(at);
  }
  int GetPosition() const override { return position_; }

 private:
  AudioFilePtr file_;
  SNDFILE* sf_;
  SF_INFO info_;
  int position_ = 0;
  std::vector<int16_t> wide_;
};

}  // namespace

SampleSourcePtr OpenSndfileSource(const AudioFilePtr& file) {
  SF_INFO info = {};
  SNDFILE* sf = sf_open_virtual(&kVirtualIo, SFM_READ, &info, file.get());
  if (!sf) return nullptr;
  if (info.channels < 1 || info.samplerate <= 0) {
    // No SndfileSource owns the handle yet, so it is closed here.
    sf_close(sf);
    return nullptr;
  }
  // Float files usually hold samples between -1 and 1, which would become almost all zeros as
  // 16-bit integers without scaling.
  sf_command(sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  return std::make_unique<SndfileSource>(file, sf, info);
}

}  // namespace kestal
