/*
 * Parses standard MIDI files far enough to know when each tick sounds, without keeping any notes.
 * Parse checks the header, walks the tracks for tempo changes and the latest end tick, and builds
 * a list of tempo segments sorted by tick. The conversions between ticks and milliseconds search
 * that list by one column or the other, so Parse has to succeed before they give useful results.
 * Bytes from an RMID wrapper must be unwrapped before they are parsed.
 */
#include "platform/audio/MidiFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace kestal {

namespace {

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]; }

// Reads a variable-length quantity; false past end.
bool ReadVarLen(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    uint8_t byte = *p++;
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) return true;
  }
  return false;
}

struct TempoChange {
  int64_t tick;
  uint32_t usec_per_quarter;
};

// Walks one track, collecting tempo changes; returns the track's end tick.
bool WalkTrack(const uint8_t* p, const uint8_t* end, std::vector<TempoChange>& tempos,
               int64_t& end_tick) {
  int64_t tick = 0;
  uint8_t status = 0;
  while (p < end) {
    uint32_t delta;
    if (!ReadVarLen(p, end, delta)) return false;
    // Deltas count from the previous event, so every event must be walked, even those of no
    // interest here.
    tick += delta;
    if (p >= end) return false;
    uint8_t byte = *p;
    if (byte == 0xFF) {
      if (end - p < 2) return false;
      uint8_t type = p[1];
      p += 2;
      uint32_t length;
      if (!ReadVarLen(p, end, length) || uint32_t(end - p) < length) return false;
      // Only the three-byte tempo event is kept: 0x07 0xA1 0x20 is 500000 microseconds per quarter
      // note, or 120 beats per minute.
      if (type == 0x51 && length == 3) tempos.push_back({tick, uint32_t(p[0] << 16 | p[1] << 8 | p[2])});
      p += length;
      if (type == 0x2F) break;
    } else if (byte == 0xF0 || byte == 0xF7) {
      ++p;
      uint32_t length;
      if (!ReadVarLen(p, end, length) || uint32_t(end - p) < length) return false;
      p += length;
    } else {
      if (byte & 0x80) {
        // The status is remembered because later events may leave it out and begin directly with
        // data.
        status = byte;
        ++p;
      }
      if (!(status & 0x80)) return false;  // data byte with no running status
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel
      // messages carry two.
      int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (end - p < data) return false;
      p += data;
    }
  }
  // The song is as long as its longest track, so the maximum is carried from track to track.
  end_tick = std::max(end_tick, tick);
  return true;
}

}  // namespace

bool MidiTiming::Parse(const std::vector<uint8_t>& smf) {
  tempos_.clear();
  end_tick_ = 0;
  const uint8_t* p = smf.data();
  const uint8_t* end = p + smf.size();
  // The size test must come first: it keeps the header reads within the buffer and stops size - 8
  // from wrapping round.
  if (smf.size() < 14 || std::memcmp(p, "MThd", 4) != 0 || Be32(p + 4) < 6 ||
      Be32(p + 4) > smf.size() - 8)
    return false;
  int tracks = p[10] << 8 | p[11];
  int division = p[12] << 8 | p[13];
  if (division == 0) return false;
  p += 8 + Be32(p + 4);

  std::vector<TempoChange> changes;
  int found = 0;
  // Chunks of other kinds are skipped and do not count towards the number of tracks in the header.
  while (found < tracks && end - p >= 8) {
    uint32_t length = Be32(p + 4);
    bool is_track = std::memcmp(p, "MTrk", 4) == 0;
    p += 8;
    if (uint32_t(end - p) < length) length = uint32_t(end - p);  // truncated: read what is there
    if (is_track) {
      if (!WalkTrack(p, p + length, changes, end_tick_)) return false;
      ++found;
    }
    p += length;
  }
  if (found == 0) return false;

  if (division & 0x8000) {
    // SMPTE: frames per second times ticks per frame; no tempo applies.
    int fps = -int8_t(division >> 8);
    // A division of 0xE728 has the high byte -25 and the low byte 40: 25 * 40 = 1000 ticks per
    // second, so one tick lasts 1 ms.
    int per_frame = division & 0xFF;
    if (fps <= 0 || per_frame == 0) return false;
    tempos_.push_back({0, 0.0, 1000.0 / (fps * per_frame)});
    return true;
  }
  std::stable_sort(changes.begin(), changes.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  const double quarter = division;
  tempos_.push_back({0, 0.0, 500.0 / quarter});  // 120 beats per minute until told otherwise
  for (const TempoChange& change : changes) {
    Tempo& last = tempos_.back();
    // Each segment starts where the previous one has got to. With division 500, ticks last 1 ms at
    // first; a change to 1000000 microseconds at tick 1000 starts a segment at 1000 ms with 2 ms
    // per tick, so tick 1500 falls at 2000 ms.
    double ms = last.ms + (change.tick - last.tick) * last.ms_per_tick;
    double ms_per_tick = change.usec_per_quarter / 1000.0 / quarter;
    if (change.tick == last.tick) {
      // A change on the same tick replaces the rate instead of adding an empty segment. As the
      // sort is stable, the one read last wins.
      last.ms_per_tick = ms_per_tick;
    } else {
      tempos_.push_back({change.tick, ms, ms_per_tick});
    }
  }
  return true;
}

int MidiTiming::LengthMs() const {
  // Adding 0.5 rounds to the nearest millisecond, and the cap keeps the cast to int in range.
  return int(std::min(TickToMs(end_tick_) + 0.5, double(INT_MAX)));
}

double MidiTiming::TickToMs(int64_t tick) const {
  if (tempos_.empty()) return 0.0;
  auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                             [](int64_t t, const Tempo& tempo) { return t < tempo.tick; });
  // The search finds the first segment after the tick, so the one before it applies.
  const Tempo& tempo = *(it == tempos_.begin() ? it : it - 1);
  return tempo.ms + (tick - tempo.tick) * tempo.ms_per_tick;
}

int64_t MidiTiming::MsToTick(double ms) const {
  if (tempos_.empty() || ms <= 0) return 0;
  auto it = std::upper_bound(tempos_.begin(), tempos_.end(), ms,
                             [](double m, const Tempo& tempo) { return m < tempo.ms; });
  const Tempo& tempo = *(it == tempos_.begin() ? it : it - 1);
  // A tempo event of 0 gives a segment in which time stands still; this avoids dividing by zero.
  if (tempo.ms_per_tick <= 0) return tempo.tick;
  return tempo.tick + int64_t((ms - tempo.ms) / tempo.ms_per_tick + 0.5);
}

// Walks the RIFF chunks after the 12-byte header until it meets "data". A length that runs past
// the end of the buffer is cut to the bytes present.
bool UnwrapRmid(std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "RMID", 4) != 0)
    return true;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    size_t length = Le32(bytes.data() + at + 4);
    size_t begin = at + 8;
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      size_t stop = begin + std::min(length, bytes.size() - begin);
      bytes = std::vector<uint8_t>(bytes.begin() + long(begin), bytes.begin() + long(stop));
      return true;
    }
    // Chunks are padded to an even size: one of length 5 takes 8 + 6 bytes.
    at = begin + length + (length & 1);
  }
  return false;
}

bool ReadMidiFile(const std::string& path, std::vector<uint8_t>& smf) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(file);
  if (!UnwrapRmid(bytes) || bytes.empty()) return false;
  smf = std::move(bytes);
  return true;
}

}  // namespace kestal
