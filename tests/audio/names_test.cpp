// MIDI names, playlists, the decoders' file adapter and MIDI timing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioFileAdapter.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/Playlist.h"
#include "tests/audio/AudioFixtures.h"

namespace kestal::test {
namespace {

// Only the end of the name counts, and case matters: x.mid.bak and song.MID are refused. The dot
// is part of the suffix, so a bare .mid passes and mid does not.
TEST(MidiNames, SuffixIsComparedExactly) {
  struct Case {
    const char* name;
    bool midi;
  } cases[] = {
      {"song.mid", true},   {"x.midi", true},       {"a.rmi", true},     {"music/deep.mid", true},
      {"x.MIDI", false},    {"song.MID", false},    {"x.mid.bak", false}, {"mid", false},
      {"song.ogg", false},  {".mid", true},         {"x.rmid", false},   {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMidiFileName(c.name), c.midi) << c.name;
}

TEST(Playlist, SkipsCommentsAndEmptyLinesAndDropsCarriageReturns) {
  ScratchDir dir;
  // The third line holds nothing but a carriage return, so it is skipped only if that is dropped
  // before the test for an empty line.
  WriteFile(dir.path("list.m3u"), "#EXTM3U\r\na.ogg\r\n\r\nb.ogg\r\n");
  WriteFile(dir.path("more.m3u"), "#EXTINF:12,Title\n  spaced name.wav \nlast.mod");
  Playlist list;
  ASSERT_TRUE(list.Load(dir.path("list.m3u"), DiskFileSystem()));
  // The count is asserted fatally because the GetFile calls below use indices that must exist.
  ASSERT_EQ(list.GetNumFiles(), 2);
  EXPECT_EQ(list.GetFile(0), "a.ogg");
  EXPECT_EQ(list.GetFile(1), "b.ogg");
  // A second load appends; names keep their spaces; the last line needs no
  // line feed.
  ASSERT_TRUE(list.Load(dir.path("more.m3u"), DiskFileSystem()));
  ASSERT_EQ(list.GetNumFiles(), 4);
  EXPECT_EQ(list.GetFile(2), "  spaced name.wav ");
  EXPECT_EQ(list.GetFile(3), "last.mod");
  list.Clear();
  EXPECT_EQ(list.GetNumFiles(), 0);
}

TEST(Playlist, MissingFileSaysSoAndFails) {
  ScratchDir dir;
  Playlist list;
  // The capture has to start before Load prints its message and is ended by GetCapturedStdout. The
  // text must match exactly, including the line feed.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(list.Load(dir.path("none.m3u"), DiskFileSystem()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Could not open playlist file: " + dir.path("none.m3u") + "\n");
  EXPECT_EQ(list.GetNumFiles(), 0);
}

TEST(AudioFileAdapter, SeeksFromEachOrigin) {
  ScratchDir dir;
  WriteFile(dir.path("ten"), "0123456789");
  AudioFileAdapter file(OpenForReading(dir.path("ten")));
  // The steps build on each other: 4, then 4 + 2 = 6, 10 - 3 = 7 and 7 - 1 = 6. The three that
  // fail, through an unknown origin, a target of -14 and one far beyond the file, must leave the
  // position at 6. The very end, 10, is a valid position.
  struct Step {
    int64_t position;
    int origin;
    bool ok;
    int tell;
  } steps[] = {
      {4, AudioFileAdapter::kBegin, true, 4},   {2, AudioFileAdapter::kCurrent, true, 6},
      {-3, AudioFileAdapter::kEnd, true, 7},    {-1, AudioFileAdapter::kCurrent, true, 6},
      {0, 7, false, 6},                         {-20, AudioFileAdapter::kCurrent, false, 6},
      {int64_t(1) << 40, AudioFileAdapter::kBegin, false, 6},
      {0, AudioFileAdapter::kEnd, true, 10},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.position << " from " << s.origin);
    EXPECT_EQ(file.Seek(s.position, s.origin), s.ok);
    EXPECT_EQ(file.Tell(), s.tell);
  }
  ASSERT_TRUE(file.Seek(8, AudioFileAdapter::kBegin));
  char bytes[4] = {};
  // Two bytes remain after position 8, so a request for four returns the shorter count instead of
  // failing.
  EXPECT_EQ(file.Read(bytes, 4), 2);
  EXPECT_EQ(std::string(bytes, 2), "89");
  EXPECT_EQ(file.Size(), 10);
}

// A standard MIDI file with one track: header, then the track's events.
std::vector<uint8_t> Smf(int division, const std::vector<uint8_t>& events, int format = 0) {
  // Numbers in a MIDI file are big-endian, so the high byte of the division comes first. The
  // header always announces one track.
  std::vector<uint8_t> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), 0, 1,
                                uint8_t(division >> 8), uint8_t(division)};
  // Only the low two bytes of the track length are filled in, so events must stay below 65536
  // bytes.
  std::vector<uint8_t> track = {'M', 'T', 'r', 'k', 0, 0, uint8_t(events.size() >> 8),
                                uint8_t(events.size())};
  bytes.insert(bytes.end(), track.begin(), track.end());
  bytes.insert(bytes.end(), events.begin(), events.end());
  return bytes;
}

TEST(MidiTiming, LengthFollowsTheTempoMap) {
  const std::vector<uint8_t> kEnd = {0x00, 0xFF, 0x2F, 0x00};
  struct Case {
    const char* what;
    int division;
    // A delta time holds seven bits per byte, and the high bit means another byte follows: 0x83
    // 0x60 is 480 and 0x87 0x68 is 7 * 128 + 104 = 1000.
    std::vector<uint8_t> events;
    // The tempo change adds 96 ticks at 500 ms per quarter to 96 ticks at 1000 ms, giving 1500. In
    // the last row 268435455 quarters of about 16.8 s each exceed an int, so the length stops at
    // INT_MAX.
    int length_ms;
  } cases[] = {
      // Note on, off 480 ticks later (one quarter at the default 120 bpm).
      {"default tempo", 480, {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}, 500},
      // 1 000 000 us per quarter from the start: 60 bpm.
      {"slow tempo", 480,
       {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0,
        0x00, 0xFF, 0x2F, 0x00}, 1000},
      // One quarter at 120 bpm, then one at 60 bpm; running status on the off.
      {"tempo change", 96,
       {0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x60, 0x90,
        62, 100, 0x00, 0xFF, 0x2F, 0x00}, 1500},
      // 25 frames per second, 40 ticks per frame: one tick per millisecond.
      {"smpte", 0xE728, {0x87, 0x68, 0xFF, 0x2F, 0x00}, 1000},
      {"empty track", 480, kEnd, 0},
      // The slowest tempo and the longest delta: far beyond an int of ms.
      {"saturates", 1,
       {0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00},
       INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each row keeps the tempo map of one song out of the next.
    MidiTiming timing;
    ASSERT_TRUE(timing.Parse(Smf(c.division, c.events)));
    EXPECT_EQ(timing.LengthMs(), c.length_ms);
  }
  MidiTiming timing;
  // Index 2 is the tempo change row, so the order of the table matters here.
  ASSERT_TRUE(timing.Parse(Smf(96, cases[2].events)));
  // The first quarter runs 96 ticks in 500 ms, so 250 ms is tick 48. At 1000 ms, 500 ms have
  // passed at the slower 96 ticks per second, which gives 96 + 48 = 144.
  EXPECT_EQ(timing.MsToTick(250), 48);
  EXPECT_EQ(timing.MsToTick(1000), 144);
  EXPECT_NEAR(timing.TickToMs(144), 1000.0, 1e-9);
}

TEST(MidiTiming, RejectsWhatIsNotAMidiFile) {
  MidiTiming timing;
  std::vector<uint8_t> riff = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  std::vector<uint8_t> no_tracks = Smf(480, {});
  // Cuts the file down to its 14-byte header, which still announces one track.
  no_tracks.resize(14);
  std::vector<uint8_t> broken = Smf(480, {0x00, 0x3C, 0x40});  // data byte with no status
  std::vector<uint8_t> huge_header = Smf(480, {0x00, 0xFF, 0x2F, 0x00});
  // Raises the stated header length from 6 to 0x7F000006, far more than the file holds.
  huge_header[4] = 0x7F;
  for (const auto& bytes : {riff, no_tracks, broken, huge_header, std::vector<uint8_t>()})
    EXPECT_FALSE(timing.Parse(bytes));
}

TEST(MidiTiming, ReadsTheSongInsideAnRmidFile) {
  ScratchDir dir;
  std::vector<uint8_t> smf = Smf(480, {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  std::string riff = "RIFF";
  // The RIFF size counts what follows it: 4 bytes for RMID, 8 for the data chunk's name and size,
  // then the song. Here that is 4 + 8 + 35 = 47.
  uint32_t size = uint32_t(4 + 8 + smf.size());
  riff.append(reinterpret_cast<const char*>(&size), 4);
  riff += "RMIDdata";
  uint32_t data = uint32_t(smf.size());
  riff.append(reinterpret_cast<const char*>(&data), 4);
  riff.append(smf.begin(), smf.end());
  WriteFile(dir.path("song.rmi"), riff);
  std::vector<uint8_t> read;
  ASSERT_TRUE(ReadMidiFile(dir.path("song.rmi"), read));
  // The result must be the bare song, with the RIFF wrapping removed.
  EXPECT_EQ(read, smf);
  EXPECT_FALSE(ReadMidiFile(dir.path("missing.mid"), read));
}

}  // namespace
}  // namespace kestal::test
