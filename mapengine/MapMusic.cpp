/*
 * Loads and starts a map's music as either a sound or a MIDI song, and stops it again. Start fills
 * just one of sound_ and midi_ and leaves the other alone, so Stop or Clear must come between two
 * songs; a MIDI song left over would be played in place of a new sound.
 */
#include "mapengine/MapMusic.h"

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "platform/audio/Audio.h"

namespace kestal {

bool MapMusic::Start(std::string music, IEngine& engine, IFileSystem& fs, std::string& error) {
  if (music.empty()) return true;
  bool streaming = true;
  const size_t m3u = music.rfind(".m3u");
  // Only a name ending in .m3u is a playlist: "town.m3u" has it at 4, and 4 + 4 is its length 8,
  // while "a.m3u.ogg" does not match.
  if (m3u != std::string::npos && m3u + 4 == music.size()) {
    if (!playlist_.Load("sounds/" + music, fs)) {
      error =
          "Could not load playlist '" + music + "'\n" + DescribeSearch(fs, "sounds/", music, false);
      return false;
    }
    if (playlist_.GetNumFiles() == 0) return true;
    music = playlist_.GetFile(0);
    streaming = false;
  } else {
    playlist_.Clear();
  }
  const bool listed = !streaming;
  if (IsMidiFileName(music))
    midi_ = engine.LoadMIDI(music);
  else
    sound_ = engine.LoadSound(music, streaming);
  if (midi_) {
    midi_->SetRepeat(true);
    midi_->Play();
  } else if (sound_) {
    sound_->SetRepeat(true);
    sound_->Play();
  } else if (!listed) {
    error = "Could not load background music '" + music + "'\n" +
            DescribeSearch(fs, "sounds/", music, false);
    return false;
  }
  return true;
}

void MapMusic::Stop() {
  if (sound_) sound_->Stop();
  if (midi_) midi_->Stop();
  sound_.reset();
  midi_.reset();
}

}  // namespace kestal
