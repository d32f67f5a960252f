// Spritesets (.rss): equally sized frame images, named directions whose frames
// name an image and a delay, and the base rectangle a person stands on.
// Versions 1 and 2 are read; version 3 is read and written.
#pragma once

#include <string>
#include <vector>

#include "graphics/Image32.h"

namespace kestal {

class IFileSystem;

// The eight compass directions in their one order, north first and then
// clockwise: the directions of old spritesets, the map engine's face
// commands, and a map's start direction by number.
inline constexpr const char* kCompass[8] = {"north", "northeast", "east", "southeast",
                                            "south", "southwest", "west", "northwest"};
// The place of a compass direction's name in kCompass, or -1.
int CompassIndex(const std::string& name);

struct SpriteFrame {
  int image = 0;
  int delay = 8;  // map engine frames
};

struct SpriteDirection {
  std::string name;
  std::vector<SpriteFrame> frames;
};

class Spriteset {
 public:
  bool read(const std::string& name, IFileSystem& fs);
  bool write(const std::string& name, IFileSystem& fs) const;
  // Opaque black images; every direction named "unnamed" with that many
  // frames of image 0 and delay 8. False when a side is below 1.
  bool create(int frame_width, int frame_height, int num_images, int num_directions,
              int frames_per_direction);

  int frameWidth() const { return frame_width_; }
  int frameHeight() const { return frame_height_; }
  int numImages() const { return int(images_.size()); }
  Image32& image(int index) { return images_[size_t(index)]; }
  const Image32& image(int index) const { return images_[size_t(index)]; }

  int numDirections() const { return int(directions_.size()); }
  const std::string& directionName(int d) const { return directions_[size_t(d)].name; }
  void setDirectionName(int d, const std::string& name) { directions_[size_t(d)].name = name; }
  int numFrames(int d) const { return int(directions_[size_t(d)].frames.size()); }
  int frameIndex(int d, int f) const { return directions_[size_t(d)].frames[size_t(f)].image; }
  int frameDelay(int d, int f) const { return directions_[size_t(d)].frames[size_t(f)].delay; }
  void setFrameIndex(int d, int f, int image) {
    directions_[size_t(d)].frames[size_t(f)].image = image;
  }
  void setFrameDelay(int d, int f, int delay) {
    directions_[size_t(d)].frames[size_t(f)].delay = delay;
  }
  void insertFrame(int d, int position);  // image 0, delay 8
  void appendFrame(int d, int image, int delay) {
    directions_[size_t(d)].frames.push_back({image, delay});
  }

  void getBase(int& x1, int& y1, int& x2, int& y2) const {
    x1 = base_x1_, y1 = base_y1_, x2 = base_x2_, y2 = base_y2_;
  }
  void setBase(int x1, int y1, int x2, int y2) {
    base_x1_ = x1, base_y1_ = y1, base_x2_ = x2, base_y2_ = y2;
  }

  // Case-insensitive; the first matching direction, else direction 0.
  int numFrames(const std::string& direction) const;
  int frameIndex(const std::string& direction, int f) const;
  int frameDelay(const std::string& direction, int f) const;
  int directionIndex(const std::string& direction) const;  // -1 when none matches

 private:
  int LookupOrFirst(const std::string& direction) const;
  bool ReadVersion1(class IFile& file);
  bool ReadVersion2(IFile& file, int num_directions);
  bool ReadVersion3(IFile& file, int num_images, int num_directions);
  bool ReadImage(IFile& file, Image32& image) const;

  int frame_width_ = 0, frame_height_ = 0;
  std::vector<Image32> images_;
  std::vector<SpriteDirection> directions_;
  int base_x1_ = 0, base_y1_ = 0, base_x2_ = 0, base_y2_ = 0;
};

}  // namespace kestal
