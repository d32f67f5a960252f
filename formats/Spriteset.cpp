/*
 * Loads three layouts of .rss file into one form, a list of images and a list of directions whose
 * frames refer to images by index, and writes that form back as version 3. read checks the header
 * and sets the frame size before it calls a version's reader, because ReadImage takes the size of
 * every picture from there. A read that fails after the header leaves the object partly replaced.
 * Lookups by direction name resolve to an index and then use the lookups by index.
 */
#include "formats/Spriteset.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "files/File.h"
#include "formats/BinaryIO.h"

namespace kestal {

namespace {
constexpr int kHeaderSize = 128;
}  // namespace

// Case matters here, unlike in directionIndex.
int CompassIndex(const std::string& name) {
  for (int i = 0; i < 8; ++i)
    if (name == kCompass[i]) return i;
  return -1;
}

// Negative counts are taken as 0. The base rectangle is left as it was.
bool Spriteset::create(int frame_width, int frame_height, int num_images, int num_directions,
                       int frames_per_direction) {
  if (frame_width < 1 || frame_height < 1) return false;
  frame_width_ = frame_width;
  frame_height_ = frame_height;
  images_.assign(size_t(std::max(0, num_images)), Image32());
  for (Image32& image : images_) {
    image.resize(frame_width, frame_height);
    // The size is compared after resize to see whether it took effect; on a mismatch the old
    // images are already gone.
    if (image.width() != frame_width || image.height() != frame_height) return false;
  }
  directions_.assign(size_t(std::max(0, num_directions)), SpriteDirection());
  for (SpriteDirection& direction : directions_) {
    direction.frames.assign(size_t(std::max(0, frames_per_direction)), SpriteFrame());
    // A direction created without frames keeps an empty name.
    if (!direction.frames.empty()) direction.name = "unnamed";
  }
  return true;
}

void Spriteset::insertFrame(int d, int position) {
  auto& frames = directions_[size_t(d)].frames;
  // Out-of-range positions go to the nearer end: with four frames, -3 inserts at the front and 99
  // appends. d itself must be valid.
  frames.insert(frames.begin() + std::clamp(position, 0, int(frames.size())), SpriteFrame());
}

bool Spriteset::ReadImage(IFile& file, Image32& image) const {
  // No image is made for pixels the file does not hold.
  if (!HasBytes(file, uint64_t(frame_width_) * frame_height_ * 4)) return false;
  image.resize(frame_width_, frame_height_);
  if (image.width() != frame_width_ || image.height() != frame_height_) return false;
  // read limits both sides to 4096, so this is at most 67108864 bytes and fits an int.
  return ReadBytes(file, image.pixels(), frame_width_ * frame_height_ * 4);
}

// This layout has no counts, names or delays after the header, just 64 pictures in a row, eight
// for each compass direction.
bool Spriteset::ReadVersion1(IFile& file) {
  images_.assign(64, Image32());
  directions_.assign(8, SpriteDirection());
  for (int d = 0; d < 8; ++d) {
    directions_[size_t(d)].name = kCompass[d];
    for (int k = 0; k < 8; ++k) {
      // Each frame has its own picture: direction 2, frame 3 uses image 19.
      const int index = d * 8 + k;
      directions_[size_t(d)].frames.push_back({index, 8});
      if (!ReadImage(file, images_[size_t(index)])) return false;
    }
  }
  return true;
}

// Here each picture follows its frame's header, so the image list is built up while the directions
// are read.
bool Spriteset::ReadVersion2(IFile& file, int num_directions) {
  images_.clear();
  directions_.assign(size_t(num_directions), SpriteDirection());
  for (int d = 0; d < num_directions; ++d) {
    SpriteDirection& direction = directions_[size_t(d)];
    // The layout holds no names. The first eight directions take the compass names; the ninth
    // becomes "extra 8".
    if (d < 8) {
      direction.name = kCompass[d];
    } else {
      char name[32];
      std::snprintf(name, sizeof name, "extra %d", d);
      direction.name = name;
    }
    uint8_t header[64];
    if (!ReadBytes(file, header, 64)) return false;
    const int frames = Get16(header);
    if (frames == 0) return false;
    for (int f = 0; f < frames; ++f) {
      uint8_t frame_header[32];
      if (!ReadBytes(file, frame_header, 32)) return false;
      Image32 image;
      if (!ReadImage(file, image)) return false;
      // Identical pictures are kept once.
      auto same = std::find_if(images_.begin(), images_.end(),
                               [&](const Image32& other) { return other.equals(image); });
      // Taken before push_back, which may invalidate the iterator. With no match, same is the end,
      // so the index is the old size, just where the new image lands.
      const int index = int(same - images_.begin());
      if (same == images_.end()) images_.push_back(std::move(image));
      direction.frames.push_back({index, Get16(frame_header + 4)});
    }
  }
  return true;
}

// All pictures come first, then the directions, each with its name and its frames.
bool Spriteset::ReadVersion3(IFile& file, int num_images, int num_directions) {
  images_.assign(size_t(num_images), Image32());
  for (Image32& image : images_)
    if (!ReadImage(file, image)) return false;
  directions_.assign(size_t(num_directions), SpriteDirection());
  for (SpriteDirection& direction : directions_) {
    uint16_t frames, length;
    if (!Read16(file, frames) || frames == 0) return false;
    // Skips the six bytes between frame count and name length, which write leaves zero.
    file.Seek(file.Tell() + 6);
    // The length includes the closing zero byte, so even an empty name has length 1.
    if (!Read16(file, length) || length == 0) return false;
    std::string name(length, '\0');
    if (!ReadBytes(file, name.data(), length)) return false;
    // Cuts at the first zero byte: a length of 6 holding "north" and its zero gives "north".
    // Without a zero the whole text is kept.
    direction.name = name.substr(0, name.find('\0'));
    for (int f = 0; f < frames; ++f) {
      uint8_t raw[8];
      if (!ReadBytes(file, raw, 8)) return false;
      direction.frames.push_back({Get16(raw), Get16(raw + 2)});
    }
  }
  return true;
}

bool Spriteset::read(const std::string& name, IFileSystem& fs) {
  std::unique_ptr<IFile> file = fs.Open(name, kFileRead);
  if (!file) {
    std::printf("Could not open spriteset file: %s\n", name.c_str());
    return false;
  }
  uint8_t h[kHeaderSize];
  // Takes all 128 bytes, so the version readers start right after the header. Nothing in the
  // object changes until the header has passed its checks.
  if (!ReadBytes(*file, h, kHeaderSize)) return false;
  if (std::memcmp(h, ".rss", 4) != 0) {
    std::printf("Invalid signature in spriteset header...\n");
    return false;
  }
  const int version = Get16(h + 4);
  if (version < 1 || version > 3) {
    std::printf("Invalid version in spriteset header... [%d]\n", version);
    return false;
  }
  const int width = Get16(h + 8), height = Get16(h + 10);
  if (width == 0 || width > 4096 || height == 0 || height > 4096) {
    std::printf("Invalid frame size in spriteset header... [%d x %d]\n", width, height);
    return false;
  }
  // Must be set before the readers below run, as ReadImage depends on it.
  frame_width_ = width;
  frame_height_ = height;
  // The base is cut to the frame but not reordered.
  base_x1_ = std::min<int>(Get16(h + 14), width - 1);
  base_y1_ = std::min<int>(Get16(h + 16), height - 1);
  base_x2_ = std::min<int>(Get16(h + 18), width - 1);
  base_y2_ = std::min<int>(Get16(h + 20), height - 1);
  if (version == 1) return ReadVersion1(*file);
  // The direction count at 12 serves versions 2 and 3, the image count at 6 only version 3;
  // version 1 has fixed counts.
  if (version == 2) return ReadVersion2(*file, Get16(h + 12));
  return ReadVersion3(*file, Get16(h + 6), Get16(h + 12));
}

bool Spriteset::write(const std::string& name, IFileSystem& fs) const {
  std::unique_ptr<IFile> file = fs.Open(name, kFileWrite);
  if (!file) return false;
  uint8_t h[kHeaderSize] = {};
  std::memcpy(h, ".rss", 4);
  Put16(h + 4, 3);
  Put16(h + 6, uint32_t(images_.size()));
  Put16(h + 8, uint32_t(frame_width_));
  Put16(h + 10, uint32_t(frame_height_));
  Put16(h + 12, uint32_t(directions_.size()));
  // The corners are ordered in the file only, not in the object: a base from (20, 10) to (5, 30)
  // is stored as (5, 10) to (20, 30).
  Put16(h + 14, uint32_t(std::min(base_x1_, base_x2_)));
  Put16(h + 16, uint32_t(std::min(base_y1_, base_y2_)));
  Put16(h + 18, uint32_t(std::max(base_x1_, base_x2_)));
  Put16(h + 20, uint32_t(std::max(base_y1_, base_y2_)));
  WriteBytes(*file, h, kHeaderSize);
  // The byte count comes from the frame size, so each image must still have that size.
  for (const Image32& image : images_)
    WriteBytes(*file, image.pixels(), frame_width_ * frame_height_ * 4);
  for (const SpriteDirection& direction : directions_) {
    // Ten bytes: the frame count, six zeros and the name length, matching what ReadVersion3 reads
    // and skips.
    uint8_t d[10] = {};
    Put16(d, uint32_t(direction.frames.size()));
    Put16(d + 8, uint32_t(direction.name.size() + 1));
    WriteBytes(*file, d, 10);
    WriteBytes(*file, direction.name.c_str(), int(direction.name.size()) + 1);
    for (const SpriteFrame& frame : direction.frames) {
      uint8_t f[8] = {};
      Put16(f, uint32_t(frame.image));
      Put16(f + 2, uint32_t(frame.delay));
      WriteBytes(*file, f, 8);
    }
  }
  return true;
}

// When names repeat, the later directions can be reached by index only.
int Spriteset::directionIndex(const std::string& direction) const {
  for (size_t d = 0; d < directions_.size(); ++d)
    if (strcasecmp(directions_[d].name.c_str(), direction.c_str()) == 0) return int(d);
  return -1;
}

// Turns -1 into 0, which is a valid index only if there is a direction at all; callers check for
// an empty list first.
int Spriteset::LookupOrFirst(const std::string& direction) const {
  return std::max(0, directionIndex(direction));
}

// The by-name lookups answer 0 for a direction or frame that does not exist.
int Spriteset::numFrames(const std::string& direction) const {
  return directions_.empty() ? 0 : numFrames(LookupOrFirst(direction));
}
int Spriteset::frameIndex(const std::string& direction, int f) const {
  if (directions_.empty()) return 0;
  const int d = LookupOrFirst(direction);
  // The range is tested against the direction actually chosen, which may be the fallback: frame 5
  // of a four-frame direction gives image 0.
  return f >= 0 && f < numFrames(d) ? frameIndex(d, f) : 0;
}
int Spriteset::frameDelay(const std::string& direction, int f) const {
  if (directions_.empty()) return 0;
  const int d = LookupOrFirst(direction);
  // A missing frame has delay 0 here, not the default of 8.
  return f >= 0 && f < numFrames(d) ? frameDelay(d, f) : 0;
}

}  // namespace kestal
