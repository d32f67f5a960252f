// The silent devices: streams that play nothing but keep time like real ones
// (position advances with the clock at the stream's rate and pitch, a stream
// that is not repeating stops at its end), so games behave the same without
// a sound card.
#pragma once

#include <string>

#include "platform/audio/SampleSource.h"
#include "platform/audio/Streams.h"

namespace kestal {

SoundStreamPtr OpenNullStream(SampleSourcePtr source);
// A silent MIDI stream of the given length; null for a negative length.
MidiStreamPtr OpenNullMidiStream(int length_ms);

}  // namespace kestal
