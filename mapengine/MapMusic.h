// A map's background music: the sound or MIDI song the map names, or the
// first entry of the playlist (.m3u) it names, played repeating from the
// map's opening until it closes.
#pragma once

#include <string>

#include "platform/audio/Playlist.h"
#include "platform/audio/Streams.h"

namespace kestal {

class IEngine;
class IFileSystem;

class MapMusic {
 public:
  // Starts `music` (nothing for an empty name). False with the failure's
  // text in `error`; an empty or unplayable playlist entry is no failure.
  bool Start(std::string music, IEngine& engine, IFileSystem& fs, std::string& error);
  void Stop();
  // Stops the music and forgets the playlist.
  void Clear() {
    playlist_.Clear();
    Stop();
  }

 private:
  SoundStreamPtr sound_;
  MidiStreamPtr midi_;
  Playlist playlist_;
};

}  // namespace kestal
