// Decoded sound as interleaved signed 16-bit frames, pulled by the output
// streams. A source is used by one stream at a time, under that stream's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioFileAdapter.h"

namespace kestal {

class SampleSource {
 public:
  virtual ~SampleSource() = default;
  virtual int Channels() const = 0;  // 1 or 2
  virtual int Rate() const = 0;      // frames per second
  // Fills up to frames frames; fewer (0 at the end) only at the end.
  virtual int Read(int16_t* out, int frames) = 0;
  virtual bool IsSeekable() const = 0;
  virtual int GetLength() const = 0;  // frames, 0 when unknown
  virtual void SetPosition(int frame) = 0;
  virtual int GetPosition() const = 0;
  void Reset() { SetPosition(0); }
  // A source that rings on past its end (MIDI) stops at the end instead
  // while looping, so the next round starts on time.
  virtual void SetLooping(bool looping) {}
};

using SampleSourcePtr = std::unique_ptr<SampleSource>;

// Detects the format from the file's content: first the sampled formats
// (WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3), then tracker modules (MOD, S3M,
// XM, IT). Null when neither recognises the file.
SampleSourcePtr OpenSampleSource(const AudioFilePtr& file);
SampleSourcePtr OpenSndfileSource(const AudioFilePtr& file);
SampleSourcePtr OpenModuleSource(const AudioFilePtr& file);

// Decodes a whole source into memory, so the file is no longer read while
// the sound plays. Null when the source yields no frames.
SampleSourcePtr LoadWhole(SampleSource& source);

}  // namespace kestal
