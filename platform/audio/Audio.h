// The process's two audio devices: one for sampled sounds, one for MIDI
// music. OpenAudio picks them from the engine settings:
//   preference 0: the configured driver, else the silent device; the default
//                 MIDI device, else the silent one
//   preference 1: the configured driver and the default MIDI device, no fallback
//   preference 2: both silent
//   other values: none, and opening fails
// Streams keep what they play through alive, so a sound a script still holds
// stays valid after CloseAudio; it no longer plays on, since the process is
// ending then.
#pragma once

#include <memory>
#include <string>

#include "files/File.h"
#include "platform/EngineConfig.h"
#include "platform/audio/Streams.h"

namespace kestal {

// True only when both devices are open.
bool OpenAudio(const EngineConfig& config);
void CloseAudio();

// One line saying why sound fell back to silence under preference 0 ("Sound
// is off: no sound card was found"); "" when it plays or was chosen silent.
const std::string& AudioNotice();

// "null" for a silent device, the driver name for a real one, "" when closed.
std::string GetSoundDeviceName();
std::string GetMidiDeviceName();

// A sampled sound from a file opened for reading, the format found from the
// content. streaming reads the file while playing; otherwise the sound is
// decoded whole now. Null when there is no sound device or the file is not a
// sound the decoders know.
SoundStreamPtr OpenSound(std::unique_ptr<IFile> file, bool streaming);

// A MIDI song from a file on disk; null when there is no MIDI device or the
// file is not a MIDI file.
MidiStreamPtr OpenMIDI(const std::string& path);
// The same from a file opened for reading through any file system (a
// package's too): the song is read whole into memory first.
MidiStreamPtr OpenMIDI(IFile& file);

// Names ending in ".mid", ".midi" or ".rmi", compared exactly.
bool IsMidiFileName(const std::string& name);

}  // namespace kestal
