// The timing of a standard MIDI file (also inside a RIFF "RMID" wrapper):
// its tempo map and its end, so a song's length and position can be given in
// milliseconds and a position in milliseconds turned back into ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestal {

class MidiTiming {
 public:
  // Reads the song from smf, the bytes of a standard MIDI file. False when
  // they are not one.
  bool Parse(const std::vector<uint8_t>& smf);

  int LengthMs() const;  // at most INT_MAX
  double TickToMs(int64_t tick) const;
  int64_t MsToTick(double ms) const;

 private:
  struct Tempo {
    int64_t tick;
    double ms;               // time at tick
    double ms_per_tick;      // from tick on
  };
  std::vector<Tempo> tempos_;
  int64_t end_tick_ = 0;
};

// Reads a MIDI file from disk and returns its standard MIDI file bytes (the
// "data" chunk of an RMID file). False when it cannot be read or holds none.
bool ReadMidiFile(const std::string& path, std::vector<uint8_t>& smf);

// Replaces the bytes of an RMID file by the standard MIDI file inside; other
// bytes stay as they are. False for an RMID file without a "data" chunk.
bool UnwrapRmid(std::vector<uint8_t>& bytes);

}  // namespace kestal
