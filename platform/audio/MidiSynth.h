// MIDI music rendered by FluidSynth with a General MIDI soundfont: the first
// .sf2 or .sf3 file (by name) in system/soundfonts/ of the base directory,
// else the one a Debian soundfont package installs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/MidiFile.h"
#include "platform/audio/SampleSource.h"

namespace kestal {

// The soundfont to use, or "" when there is none.
std::string FindSoundfont();

// A soundfont loaded once and lent to the synthesiser of every song, so a
// song opens without reading the soundfont again.
class LoadedSoundfont;
using SoundfontPtr = std::shared_ptr<LoadedSoundfont>;
SoundfontPtr LoadSoundfont(const std::string& path);  // null when FluidSynth refuses it

// A source rendering the song in smf at rate; null when FluidSynth refuses
// the song.
SampleSourcePtr OpenMidiSource(const SoundfontPtr& soundfont, std::vector<uint8_t> smf,
                               const MidiTiming& timing, int rate);

}  // namespace kestal
