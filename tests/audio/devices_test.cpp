// Opening the devices by preference, and the streams' behaviour on a real
// OpenAL device (the library's silent "null" back end, which mixes in real
// time) and on the engine's silent device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "tests/audio/AudioFixtures.h"

namespace kestal::test {
namespace {

using namespace std::chrono_literals;

// OpenAL's own silent back end stands in for a sound card unless the run
// chose another one.
const bool kBackendChosen = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The open devices are shared by the whole process, not held by the fixture, so each test has to
// leave them closed for the next one.
class Devices : public testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early. Tests that already closed the devices themselves
  // get a second CloseAudio here, which must therefore do no harm with nothing open.
  void TearDown() override { CloseAudio(); }
  static bool Open(int preference, const std::string& driver) {
    EngineConfig config;
    config.audio_preference = preference;
    config.audio_driver = driver;
    return OpenAudio(config);
  }
};

TEST_F(Devices, PreferenceChoosesDevicesAndFallbacks) {
  // Preference 0 falls back to the silent sound device when the driver is unknown, while 1 fails
  // instead. Preference 2 ignores the driver name and is the one case that names a MIDI device.
  // Values outside 0 to 2 open nothing.
  struct Case {
    int preference;
    const char* driver;
    bool opens;
    const char* sound;  // device names when open
    const char* midi;
  } cases[] = {
      {0, "winmm", true, "winmm", ""},
      {0, "no such driver", true, "null", ""},
      {1, "directsound", true, "directsound", ""},
      {1, "no such driver", false, "", ""},
      {2, "winmm", true, "null", "null"},
      {3, "winmm", false, "", ""},
      {-1, "winmm", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " " << c.driver);
    EXPECT_EQ(Open(c.preference, c.driver), c.opens);
    EXPECT_EQ(GetSoundDeviceName(), c.sound);
    EXPECT_EQ(GetMidiDeviceName(), c.midi);
    // Closing within the loop makes each row start with no device, so a name left over from the
    // row before cannot satisfy the next one.
    CloseAudio();
    EXPECT_EQ(GetSoundDeviceName(), "");
  }
}

// Open is not called here, so the test relies on the TearDown of earlier tests. The tone itself is
// valid, which leaves the absent device as the reason for the null sound.
TEST_F(Devices, NothingOpensWithoutDevices) {
  ScratchDir dir;
  std::string wav = MakeTone(dir, "tone.wav", 0.1);
  EXPECT_EQ(OpenSound(OpenForReading(wav), true), nullptr);
  EXPECT_EQ(OpenMIDI(wav), nullptr);
}

// Waits until the stream stops playing or the limit passes.
bool WaitUntilStopped(SoundStream& stream, std::chrono::milliseconds limit) {
  // The steady clock keeps the limit right when the system time is changed during the wait.
  auto end = std::chrono::steady_clock::now() + limit;
  while (stream.IsPlaying() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  // Asks the stream once more instead of reporting a timeout, so one that stops just as the limit
  // passes still counts as stopped.
  return !stream.IsPlaying();
}

// The same behaviour on the real device (preference 0, winmm) and on the
// silent one (preference 2).
class Streams : public Devices, public testing::WithParamInterface<int> {
 protected:
  // A fatal failure in SetUp makes the test framework skip the test body, so the tests below can
  // take an open device for granted.
  void SetUp() override { ASSERT_TRUE(Open(GetParam(), "winmm")); }
};

TEST_P(Streams, PlaysToTheEndAndCanPlayAgain) {
  ScratchDir dir;
  // Both ways of loading must behave alike, so the same checks run on a streamed sound and on one
  // held in memory.
  for (bool streaming : {true, false}) {
    SCOPED_TRACE(streaming ? "streamed" : "loaded whole");
    auto sound = OpenSound(OpenForReading(MakeTone(dir, "short.wav", 0.5)), streaming);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetLength(), 22050);
    EXPECT_TRUE(sound->IsSeekable());
    EXPECT_FALSE(sound->IsPlaying());
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
    std::this_thread::sleep_for(100ms);
    // After 100 ms about 4410 of the 22050 frames have played. The bounds accept any point inside
    // the sound because the sleep and the mixing are not exact.
    int position = sound->GetPosition();
    EXPECT_GT(position, 0);
    EXPECT_LT(position, 22050);
    ASSERT_TRUE(WaitUntilStopped(*sound, 2s));
    // Reaching the end rewinds the stream, so the Play below starts it again without a Reset.
    EXPECT_EQ(sound->GetPosition(), 0);
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
  }
}

TEST_P(Streams, StopKeepsThePositionAndResetRewinds) {
  ScratchDir dir;
  auto sound = OpenSound(OpenForReading(MakeTone(dir, "tone.wav", 2.0)), true);
  ASSERT_NE(sound, nullptr);
  sound->Play();
  std::this_thread::sleep_for(200ms);
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
  int paused = sound->GetPosition();
  // 4410 frames are 100 ms, half of the time slept, which leaves room for a slow start.
  EXPECT_GT(paused, 44100 / 10);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(sound->GetPosition(), paused);
  sound->Play();
  std::this_thread::sleep_for(100ms);
  EXPECT_GT(sound->GetPosition(), paused);
  sound->Reset();
  EXPECT_TRUE(sound->IsPlaying());
  // Reset goes back to the start without stopping: the position must be under 2205 frames, or 50
  // ms, while the stream still plays.
  EXPECT_LT(sound->GetPosition(), 44100 / 20);
  sound->Stop();
  // The position is set while stopped, and Play must begin there. From frame 80000 the rest takes
  // about 0.19 s, but from the start the two-second tone would overrun the limit below.
  sound->SetPosition(80000);
  EXPECT_EQ(sound->GetPosition(), 80000);
  sound->Play();
  ASSERT_TRUE(WaitUntilStopped(*sound, 1s));  // 8200 frames were left
}

TEST_P(Streams, RepeatGoesRoundTheEnd) {
  ScratchDir dir;
  auto sound = OpenSound(OpenForReading(MakeTone(dir, "blip.wav", 0.05)), false);
  ASSERT_NE(sound, nullptr);
  sound->SetRepeat(true);
  sound->Play();
  // The blip has 2205 frames, or 50 ms, so 300 ms cover about six rounds. A stream that ignored
  // the repeat setting would have stopped long before.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_LT(sound->GetPosition(), sound->GetLength());
  // Switching repeat off during playback must take effect on the running stream, which then ends
  // by itself without a Stop.
  sound->SetRepeat(false);
  EXPECT_TRUE(WaitUntilStopped(*sound, 1s));
}

TEST_P(Streams, SettingsAreClampedAndKept) {
  ScratchDir dir;
  auto sound = OpenSound(OpenForReading(MakeTone(dir, "tone.wav", 0.1)), true);
  ASSERT_NE(sound, nullptr);
  // One value goes to both setters because their ranges differ: volume is held to 0 to 1 and pan
  // to -1 to 1, so -3 becomes 0 for one and -1 for the other.
  struct Case {
    float set, volume, pan;
  } cases[] = {{0.5f, 0.5f, 0.5f}, {2.0f, 1.0f, 1.0f}, {-3.0f, 0.0f, -1.0f}};
  for (const Case& c : cases) {
    sound->SetVolume(c.set);
    sound->SetPan(c.set);
    EXPECT_FLOAT_EQ(sound->GetVolume(), c.volume);
    EXPECT_FLOAT_EQ(sound->GetPan(), c.pan);
  }
  sound->SetPitchShift(2.0f);
  EXPECT_FLOAT_EQ(sound->GetPitchShift(), 2.0f);
  sound->SetPitchShift(0.0f);
  // Zero must not be kept as the pitch. The test leaves open which positive value takes its place.
  EXPECT_GT(sound->GetPitchShift(), 0.0f);
}

TEST_P(Streams, StreamsOutliveTheDevices) {
  ScratchDir dir;
  auto sound = OpenSound(OpenForReading(MakeTone(dir, "tone.wav", 0.5)), true);
  ASSERT_NE(sound, nullptr);
  sound->Play();
  // The devices close while the stream is playing. The stream must still know its length, accept
  // Stop and be destroyed afterwards, all with no device open.
  CloseAudio();
  EXPECT_EQ(sound->GetLength(), 22050);
  sound->Stop();
  sound.reset();
  ASSERT_TRUE(Open(GetParam(), "winmm"));
  sound = OpenSound(OpenForReading(MakeTone(dir, "tone.wav", 0.1)), true);
  ASSERT_NE(sound, nullptr);
  sound->Play();
  EXPECT_TRUE(WaitUntilStopped(*sound, 1s));
}

TEST_P(Streams, MoreSoundsThanTheDeviceHasVoices) {
  ScratchDir dir;
  std::string wav = MakeTone(dir, "blip.wav", 0.05);
  // The vector keeps all 600 streams alive to the end, so voices can come back only because a
  // stream finished, not because it was destroyed.
  std::vector<SoundStreamPtr> sounds;
  for (int i = 0; i < 600; ++i) {
    // Alternating the flag puts 50 streamed and 50 whole sounds into each batch of 100.
    sounds.push_back(OpenSound(OpenForReading(wav), i % 2 == 0));
    ASSERT_NE(sounds.back(), nullptr) << i;
  }
  // Batches of 100 at once: a stream that finished must have given its voice
  // back, or the later batches find none left.
  for (size_t batch = 0; batch < sounds.size(); batch += 100) {
    for (size_t i = batch; i < batch + 100; ++i) {
      sounds[i]->Play();
      ASSERT_TRUE(sounds[i]->IsPlaying()) << i;
    }
    for (size_t i = batch; i < batch + 100; ++i) ASSERT_TRUE(WaitUntilStopped(*sounds[i], 2s)) << i;
  }
}

TEST_P(Streams, UnknownFilesGiveNothing) {
  ScratchDir dir;
  WriteFile(dir.path("garbage.wav"), std::string(3000, 'x'));
  EXPECT_EQ(OpenSound(OpenForReading(dir.path("garbage.wav")), true), nullptr);
  EXPECT_EQ(OpenSound(OpenForReading(dir.path("garbage.wav")), false), nullptr);
  // A null file must give a null stream, so the result of opening a file can be passed straight
  // on.
  EXPECT_EQ(OpenSound(nullptr, true), nullptr);
  EXPECT_EQ(OpenMIDI(dir.path("garbage.wav")), nullptr);
  EXPECT_EQ(OpenMIDI(dir.path("missing.mid")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, Streams, testing::Values(0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           // These strings become the ends of the test names, so they must be
                           // unique and hold only letters, digits or underscores.
                           return info.param == 0 ? "OpenAL" : "Silent";
                         });

// One note of half a second: on at 0, off 480 ticks later at 120 bpm.
std::string OneNoteMidi() {
  // The division 0x01E0 is 480 ticks per quarter, and the delta 0x83 0x60 is 3 * 128 + 96 = 480
  // ticks. With no tempo event a quarter lasts 500 ms. The track length of 16 must be changed
  // along with the events.
  const unsigned char bytes[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                 'M', 'T', 'r', 'k', 0, 0, 0, 16,
                                 0x00, 0xC0, 0, 0x00, 0x90, 69, 110, 0x83, 0x60, 0x80, 69, 0,
                                 0x00, 0xFF, 0x2F, 0x00};
  // The explicit size is needed because the data contains zero bytes, at which a plain C string
  // would end.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A suite of its own can be instantiated with other test names, while SetUp from Streams still
// opens the devices.
class Midi : public Streams {};

TEST_P(Midi, PlaysFromStartToEnd) {
  ScratchDir dir;
  WriteFile(dir.path("note.mid"), OneNoteMidi());
  auto song = OpenMIDI(dir.path("note.mid"));
  ASSERT_NE(song, nullptr);
  // Songs count in milliseconds, whereas the sound streams above count in frames.
  EXPECT_EQ(song->GetLength(), 500);
  song->Play();
  EXPECT_TRUE(song->IsPlaying());
  std::this_thread::sleep_for(200ms);
  int position = song->GetPosition();
  EXPECT_GT(position, 100);
  EXPECT_LT(position, 450);
  song->Stop();
  EXPECT_FALSE(song->IsPlaying());
  // Stop rewinds a song, unlike a sound stream, which keeps its position. A position set after
  // Stop is kept for the next Play.
  EXPECT_EQ(song->GetPosition(), 0);
  song->SetPosition(300);
  EXPECT_EQ(song->GetPosition(), 300);
  song->Play();
  auto start = std::chrono::steady_clock::now();
  // The limit of 3 s turns a song that never ends into a failure instead of a hang.
  while (song->IsPlaying() && std::chrono::steady_clock::now() < start + 3s)
    std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(song->IsPlaying());
  // From 300 ms the rest of the song is silent (its one note began before),
  // so it ends after about 200 ms, not after the whole song and its ring.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 450ms);
}

INSTANTIATE_TEST_SUITE_P(Devices, Midi, testing::Values(0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? "FluidSynth" : "Silent";
                         });

}  // namespace
}  // namespace kestal::test
