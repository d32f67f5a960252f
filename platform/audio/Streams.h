// What the rest of the engine sees of sound: output streams for sampled
// sounds and MIDI streams for music. Both are shared: every holder (sound
// objects, the map engine) keeps a reference, and a stream stays usable after
// the audio devices are closed for as long as someone holds it.
#pragma once

#include <memory>

namespace kestal {

// A sampled sound playing through the sound device. Units are sample frames.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  virtual void Play() = 0;   // from the current position
  virtual void Stop() = 0;   // keeps the position
  virtual void Reset() = 0;  // back to the start; a playing stream keeps playing
  virtual bool IsPlaying() = 0;
  virtual void SetRepeat(bool repeat) = 0;
  virtual bool GetRepeat() = 0;
  virtual void SetVolume(float volume) = 0;  // 0 to 1
  virtual float GetVolume() = 0;
  virtual void SetPan(float pan) = 0;  // -1 full left to 1 full right
  virtual float GetPan() = 0;
  virtual void SetPitchShift(float shift) = 0;  // 1 is normal speed
  virtual float GetPitchShift() = 0;
  virtual bool IsSeekable() = 0;
  virtual int GetLength() = 0;  // 0 when unknown
  virtual void SetPosition(int frame) = 0;
  virtual int GetPosition() = 0;
};

// A MIDI song playing through the MIDI device. Units are milliseconds.
class MidiStream {
 public:
  virtual ~MidiStream() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;  // stops and rewinds
  virtual bool IsPlaying() = 0;
  virtual void SetRepeat(bool repeat) = 0;
  virtual bool GetRepeat() = 0;
  virtual int GetLength() = 0;
  virtual void SetPosition(int ms) = 0;
  virtual int GetPosition() = 0;
};

using SoundStreamPtr = std::shared_ptr<SoundStream>;
using MidiStreamPtr = std::shared_ptr<MidiStream>;

}  // namespace kestal
