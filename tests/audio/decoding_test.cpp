// Format detection and decoding from engine files: the same tone through
// every encoder decodes to the same number of frames; tracker modules render;
// files no decoder knows give nothing.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "platform/audio/SampleSource.h"
#include "tests/audio/AudioFixtures.h"

namespace kestal::test {
namespace {

// A null result means either that the file did not open or that OpenSampleSource gave nothing;
// callers cannot tell the two apart.
SampleSourcePtr Open(const std::string& path) {
  auto file = OpenForReading(path);
  if (!file) return nullptr;
  return OpenSampleSource(std::make_shared<AudioFileAdapter>(std::move(file)));
}

// Frames actually produced by reading the source to its end.
int Drain(SampleSource& source, double* peak = nullptr) {
  // Read counts frames while the buffer holds samples, so a stereo source needs 4096 * 2 = 8192
  // entries for one full read.
  std::vector<int16_t> buffer(4096 * size_t(source.Channels()));
  int total = 0, n;
  int max = 0;
  // A count of zero or below ends the loop, so a read that fails midway shows only as a total that
  // is too small.
  while ((n = source.Read(buffer.data(), 4096)) > 0) {
    total += n;
    // Widening to int before abs lets -32768 become 32768, which gives a peak of exactly 1.0.
    for (int i = 0; i < n * source.Channels(); ++i) max = std::max(max, std::abs(int(buffer[i])));
  }
  if (peak) *peak = max / 32768.0;
  return total;
}

TEST(Decoding, EveryEncoderGivesTheSameFrameCount) {
  ScratchDir dir;
  std::string wav = MakeTone(dir, "tone.wav", 1.0);
  struct Case {
    const char* file;
    std::string command;
  } cases[] = {
      {"tone.wav", ""},
      {"tone.aiff", "sox '" + wav + "' '" + dir.path("tone.aiff") + "'"},
      {"tone.flac", "flac -s -f -o '" + dir.path("tone.flac") + "' '" + wav + "'"},
      {"tone.ogg", "oggenc -Q -o '" + dir.path("tone.ogg") + "' '" + wav + "'"},
      {"tone.mp3", "lame --quiet '" + wav + "' '" + dir.path("tone.mp3") + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The wav row has no command because MakeTone already wrote that file, and the other rows
    // encode it.
    if (!c.command.empty()) ASSERT_TRUE(Sh(c.command));
    auto source = Open(dir.path(c.file));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Rate(), 44100);
    EXPECT_EQ(source->Channels(), 1);
    // An MP3 frame holds 1152 samples and 44100 is no multiple of that, so the exact length holds
    // only if the encoder's padding is left out.
    EXPECT_EQ(source->GetLength(), 44100);
    double peak = 0;
    EXPECT_EQ(Drain(*source, &peak), 44100);
    EXPECT_GT(peak, 0.5);
  }
}

// No Opus encoder is installed, so libsndfile itself writes the Opus file.
TEST(Decoding, OggOpusKeepsItsLength) {
  ScratchDir dir;
  std::string path = dir.path("tone.opus");
  SF_INFO info = {};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
  SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  std::vector<short> tone(48000);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = short(16000 * std::sin(2 * M_PI * 440 * double(i) / 48000));
  ASSERT_EQ(sf_writef_short(out, tone.data(), sf_count_t(tone.size())), sf_count_t(tone.size()));
  // Closing finishes the file, so it must come before Open reads it back.
  sf_close(out);
  auto source = Open(path);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Rate(), 48000);
  EXPECT_EQ(source->GetLength(), 48000);
  double peak = 0;
  EXPECT_EQ(Drain(*source, &peak), 48000);
  // The tone's amplitude is 16000 of 32768, about 0.49, so this bound is lower than the 0.5 used
  // for the sox tones.
  EXPECT_GT(peak, 0.3);
}

TEST(Decoding, SeekingRestartsWhereAsked) {
  ScratchDir dir;
  std::string wav = MakeTone(dir, "tone.wav", 1.0);
  ASSERT_TRUE(Sh("oggenc -Q -o '" + dir.path("tone.ogg") + "' '" + wav + "'"));
  for (const char* name : {"tone.wav", "tone.ogg"}) {
    SCOPED_TRACE(name);
    auto source = Open(dir.path(name));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->IsSeekable());
    source->SetPosition(40000);
    EXPECT_EQ(source->GetPosition(), 40000);
    // 44100 - 40000 = 4100 frames remain. This drain leaves the source at its end, so the full
    // count below depends on Reset going back to the start.
    EXPECT_EQ(Drain(*source), 4100);
    source->Reset();
    EXPECT_EQ(Drain(*source), 44100);
  }
}

TEST(Decoding, TrackerModuleRenders) {
  ScratchDir dir;
  auto source = Open(MakeModule(dir, "tone.mod"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Channels(), 2);
  // 16 rows of 6 ticks at 125 beats per minute: 1.92 seconds.
  EXPECT_NEAR(double(source->GetLength()) / source->Rate(), 1.92, 0.01);
  double peak = 0;
  int frames = Drain(*source, &peak);
  // A tick lasts 2.5 / 125 = 0.02 s, so 16 * 6 * 0.02 = 1.92 s. The rendered frames get a wider
  // tolerance than the stated length.
  EXPECT_NEAR(double(frames) / source->Rate(), 1.92, 0.05);
  EXPECT_GT(peak, 0.05);
}

TEST(Decoding, WholeLoadKeepsEveryFrame) {
  ScratchDir dir;
  std::string wav = MakeTone(dir, "tone.wav", 0.5);
  auto source = Open(wav);
  ASSERT_NE(source, nullptr);
  auto whole = LoadWhole(*source);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->GetLength(), 22050);
  whole->SetPosition(22000);
  // Half a second is 22050 frames, so 50 are left after frame 22000.
  EXPECT_EQ(Drain(*whole), 50);
}

TEST(Decoding, UnknownContentGivesNothing) {
  ScratchDir dir;
  std::string garbage(5000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919 + 13) % 251);
  struct Case {
    const char* name;
    // A std::string with an explicit length keeps the zero bytes of the truncated header; built
    // from the bare literal it would end after five characters.
    std::string bytes;
  } cases[] = {
      {"empty.wav", ""},
      {"garbage.wav", garbage},
      {"text.ogg", "this is not a sound file\n"},
      {"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.path(c.name), c.bytes);
    EXPECT_EQ(Open(dir.path(c.name)), nullptr);
  }
}

}  // namespace
}  // namespace kestal::test
