// Frame animations: FLIC files decoded here, MNG files decoded by libmng. Both
// deliver one frame at a time as width * height 32-bit pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Color.h"

namespace kestal {

class IFileSystem;

// The largest frame side either decoder opens, as for every other picture
// format of the engine: a header cannot make a player hold gigabytes of frame.
constexpr int kMaxAnimationSide = 4096;

class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual int GetNumFrames() = 0;
  virtual int GetDelay() = 0;
  virtual bool IsEndOfAnimation() = 0;
  // Decodes the next frame; the bytes of each pixel are blue, green, red, alpha.
  virtual void ReadNextFrameBGRA(uint8_t* buffer) = 0;
  virtual void ReadNextFrameRGBA(RGBA* buffer) = 0;
};

// Chooses the decoder by the name's ending, compared case-sensitively: ".mng",
// or ".flic", ".flc", ".fli". None for another ending or a file that does not open.
std::unique_ptr<IAnimation> OpenAnimation(const std::string& name, IFileSystem& fs);

}  // namespace kestal
