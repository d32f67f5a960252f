// Sounds whose state a recorded, replayed or scripted run reads through the
// outside (platform/Outside.h): whether they play and where they are depends
// on the audio device's time, so a recording keeps each reading and a replay
// gives it back. Everything else passes straight to the sound.
#pragma once

#include <memory>

namespace kestal {

class MidiStream;
class SoundStream;

std::shared_ptr<SoundStream> WatchSound(std::shared_ptr<SoundStream> sound);
std::shared_ptr<MidiStream> WatchMidi(std::shared_ptr<MidiStream> midi);

}  // namespace kestal
