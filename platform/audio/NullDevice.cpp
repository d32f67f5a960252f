/*
 * Provides streams that make no sound but keep time, so playing, stopping, repeating and positions
 * still behave as if something were heard. Both stream kinds pass their calls to a clock that
 * works out the position from the time elapsed, in frames for sounds and in milliseconds for
 * songs. Nothing runs in the background: the end of a stream is noticed only when its position or
 * playing state is asked for.
 */
#include "platform/audio/NullDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestal {

namespace {

// Time-keeping shared by both silent stream kinds, in the stream's units.
class Clock {
 public:
  Clock(double units_per_second, int length) : rate_(units_per_second), length_(length) {}

  void Play() {
    // A second Play must not reset start_, or the time already elapsed would be lost.
    if (playing_) return;
    start_ = Now();
    playing_ = true;
  }
  void Stop() {
    // The position has to be read while playing_ is still true; afterwards Position would return
    // the old base_.
    base_ = Position();
    playing_ = false;
  }
  bool IsPlaying() {
    // Called for its effect: it clears playing_ if the end has passed since the last query.
    Position();
    return playing_;
  }
  void SetPosition(int position) {
    base_ = std::clamp(position, 0, length_);
    start_ = Now();
  }
  // Stops a stream that is not repeating once it has reached its end.
  int Position() {
    if (!playing_) return base_;
    double elapsed = std::chrono::duration<double>(Now() - start_).count();
    // From base 1000, half a second at 44100 units per second and speed 2 gives 1000 + 44100 =
    // 45100.
    double at = base_ + elapsed * rate_ * speed;
    // Without a known length there is no end to stop at or wrap round.
    if (length_ <= 0) return int(at);
    if (at < length_) return int(at);
    // With length 1000, a reading of 2300 wraps to 300.
    if (repeat) return int(std::fmod(at, length_));
    playing_ = false;
    // A finished stream goes back to the start, so the next Play begins again from 0.
    base_ = 0;
    return 0;
  }

  bool repeat = false;
  double speed = 1.0;

 private:
  static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

  double rate_;
  int length_;
  bool playing_ = false;
  int base_ = 0;
  std::chrono::steady_clock::time_point start_;
};

class NullStream : public SoundStream {
 public:
  // Only the source's rate, length and seekability are needed, so the source itself is not kept
  // and nothing is decoded.
  explicit NullStream(SampleSourcePtr source)
      : seekable_(source->IsSeekable()), length_(source->GetLength()),
        clock_(source->Rate(), source->GetLength()) {}

  void Play() override { clock_.Play(); }
  void Stop() override { clock_.Stop(); }
  void Reset() override { clock_.SetPosition(0); }
  bool IsPlaying() override { return clock_.IsPlaying(); }
  void SetRepeat(bool repeat) override { clock_.repeat = repeat; }
  bool GetRepeat() override { return clock_.repeat; }
  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float GetVolume() override { return volume_; }
  void SetPan(float pan) override { pan_ = std::clamp(pan, -1.0f, 1.0f); }
  float GetPan() override { return pan_; }
  void SetPitchShift(float shift) override {
    // The comparison is false only for NaN, which clamp would let through into the clock.
    if (shift == shift) clock_.speed = std::clamp(shift, 0.5f, 2.0f);
  }
  float GetPitchShift() override { return float(clock_.speed); }
  bool IsSeekable() override { return seekable_; }
  int GetLength() override { return length_; }
  void SetPosition(int frame) override {
    if (seekable_) clock_.SetPosition(frame);
  }
  int GetPosition() override { return clock_.Position(); }

 private:
  bool seekable_;
  int length_;
  Clock clock_;
  float volume_ = 1.0f, pan_ = 0.0f;
};

class NullMidiStream : public MidiStream {
 public:
  explicit NullMidiStream(int length_ms) : length_(length_ms), clock_(1000.0, length_ms) {}

  void Play() override { clock_.Play(); }
  void Stop() override {
    clock_.Stop();
    clock_.SetPosition(0);
  }
  bool IsPlaying() override { return clock_.IsPlaying(); }
  void SetRepeat(bool repeat) override { clock_.repeat = repeat; }
  bool GetRepeat() override { return clock_.repeat; }
  int GetLength() override { return length_; }
  void SetPosition(int ms) override { clock_.SetPosition(ms); }
  int GetPosition() override { return clock_.Position(); }

 private:
  int length_;
  Clock clock_;
};

}  // namespace

SoundStreamPtr OpenNullStream(SampleSourcePtr source) {
  if (!source) return nullptr;
  return std::make_shared<NullStream>(std::move(source));
}

MidiStreamPtr OpenNullMidiStream(int length_ms) {
  // The clock clamps positions between 0 and the length, so a negative length cannot be used.
  if (length_ms < 0) return nullptr;
  return std::make_shared<NullMidiStream>(length_ms);
}

}  // namespace kestal
