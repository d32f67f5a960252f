// The sound output of a real device: OpenAL Soft with one source per stream.
// Every stream, whether streamed from its file or loaded whole, is fed as
// small stereo buffers queued on its source; a refill thread tops the queues
// up, so a long file plays in constant memory and the frame loop never
// decodes. Pan is a balance applied while filling (the channel on the side
// panned away from fades out); volume and pitch are the source's gain and
// pitch and act at once.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/SampleSource.h"
#include "platform/audio/Streams.h"

namespace kestal {

class OpenALOutput;

// Opens (or shares) the OpenAL output for a device name: "", "default",
// "winmm" and "directsound" mean the system's default output, any other name
// is an OpenAL device name. Null when the device cannot be opened. The audio
// libraries write nothing to standard error on the way.
std::shared_ptr<OpenALOutput> OpenOpenALOutput(const std::string& name);
bool IsSystemDefaultOutput(const std::string& name);

// The output's mixing rate, for sources that render at a chosen rate.
int OutputRate(const OpenALOutput& output);

// Stops refilling the streams that still hold the output (the process is
// ending: the library may close the device under them); opening the output
// again resumes it.
void HaltOpenALOutput();

// A stream playing source through the output.
SoundStreamPtr OpenOpenALStream(const std::shared_ptr<OpenALOutput>& output,
                                SampleSourcePtr source);

}  // namespace kestal
