/*
 * Wraps sounds and midi streams so that the two readings that vary with time, playing state and
 * position, go through outside::Value under their own source. WatchSound and WatchMidi decide
 * once, when a stream is handed over, whether it gets a wrapper; the callers use the same
 * interface either way.
 */
#include "engine/WatchedSounds.h"

#include "formats/Recording.h"
#include "platform/Outside.h"
#include "platform/audio/Audio.h"

namespace kestal {
namespace {

class WatchedSound : public SoundStream {
 public:
  // Shares ownership, so the wrapped sound lives at least as long as its wrapper.
  explicit WatchedSound(std::shared_ptr<SoundStream> s) : s_(std::move(s)) {}
  void Play() override { s_->Play(); }
  void Stop() override { s_->Stop(); }
  void Reset() override { s_->Reset(); }
  bool IsPlaying() override {
    // The device is asked inside the lambda, which leaves it to outside::Value whether the real
    // state is read; the flag travels as 0 or 1.
    return outside::Value(ValueSource::kSoundPlaying, [this] { return int64_t(s_->IsPlaying()); });
  }
  void SetRepeat(bool repeat) override { s_->SetRepeat(repeat); }
  bool GetRepeat() override { return s_->GetRepeat(); }
  void SetVolume(float volume) override { s_->SetVolume(volume); }
  float GetVolume() override { return s_->GetVolume(); }
  void SetPan(float pan) override { s_->SetPan(pan); }
  float GetPan() override { return s_->GetPan(); }
  void SetPitchShift(float shift) override { s_->SetPitchShift(shift); }
  float GetPitchShift() override { return s_->GetPitchShift(); }
  bool IsSeekable() override { return s_->IsSeekable(); }
  int GetLength() override { return s_->GetLength(); }
  void SetPosition(int frame) override { s_->SetPosition(frame); }
  int GetPosition() override {
    // The position is widened to 64 bits for the outside and narrowed back to the int the
    // interface promises.
    return int(outside::Value(ValueSource::kSoundPosition, [this] { return int64_t(s_->GetPosition()); }));
  }

 private:
  std::shared_ptr<SoundStream> s_;
};

// Same scheme as WatchedSound, with separate value sources so that midi readings are not mixed up
// with sound readings.
class WatchedMidi : public MidiStream {
 public:
  explicit WatchedMidi(std::shared_ptr<MidiStream> m) : m_(std::move(m)) {}
  void Play() override { m_->Play(); }
  void Stop() override { m_->Stop(); }
  bool IsPlaying() override {
    return outside::Value(ValueSource::kMidiPlaying, [this] { return int64_t(m_->IsPlaying()); });
  }
  void SetRepeat(bool repeat) override { m_->SetRepeat(repeat); }
  bool GetRepeat() override { return m_->GetRepeat(); }
  int GetLength() override { return m_->GetLength(); }
  void SetPosition(int ms) override { m_->SetPosition(ms); }
  int GetPosition() override {
    return int(outside::Value(ValueSource::kMidiPosition, [this] { return int64_t(m_->GetPosition()); }));
  }

 private:
  std::shared_ptr<MidiStream> m_;
};

}  // namespace

std::shared_ptr<SoundStream> WatchSound(std::shared_ptr<SoundStream> sound) {
  // A null sound stays null, so the caller's own failure check still works. Without an active
  // outside the original pointer comes back, and it stays unwrapped even if the outside becomes
  // active later.
  if (!sound || !outside::Active()) return sound;
  return std::make_shared<WatchedSound>(std::move(sound));
}

std::shared_ptr<MidiStream> WatchMidi(std::shared_ptr<MidiStream> midi) {
  if (!midi || !outside::Active()) return midi;
  return std::make_shared<WatchedMidi>(std::move(midi));
}

}  // namespace kestal
