// Sounds and MIDI songs come from the game's sounds/ directory through its
// file system, so a packaged game plays both.
// A sound from a package is copied into memory first, since a streamed sound
// is read on the refill thread and package entries share one file handle.
// A recorded or replayed run reads their state through the outside.
#include "engine/GameEngine.h"
#include "engine/WatchedSounds.h"
#include "files/Directory.h"
#include "files/File.h"
#include "files/MemoryFile.h"
#include "platform/audio/Audio.h"

namespace kestal {

std::shared_ptr<SoundStream> GameEngine::LoadSound(const std::string& filename, bool streaming) {
  if (!Accepts(filename)) return nullptr;
  std::unique_ptr<IFile> file = fs_.Open("sounds/" + filename, kFileRead);
  if (!file) return nullptr;
  if (streaming && fs_.GetName() != "default") {
    file = ReadIntoMemory(*file);
    if (!file) return nullptr;
  }
  return WatchSound(OpenSound(std::move(file), streaming));
}

std::shared_ptr<MidiStream> GameEngine::LoadMIDI(const std::string& filename) {
  if (!Accepts(filename) || !IsMidiFileName(filename)) return nullptr;
  std::unique_ptr<IFile> file = fs_.Open("sounds/" + filename, kFileRead);
  return file ? WatchMidi(OpenMIDI(*file)) : nullptr;
}

}  // namespace kestal
