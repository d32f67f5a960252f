// The engine-side spriteset: the model plus one driver image per frame image
// and one of its vertically flipped copy (for reflections), shared by
// reference count. SpritesetCache shares the spritesets loaded from the same
// file name (compared exactly) among the users of one game.
#pragma once

#include <string>
#include <vector>

#include "formats/Spriteset.h"
#include "platform/DriverInterface.h"

namespace kestal {

class LoadedSpriteset {
 public:
  // Both start with a count of 1 and return null on failure.
  static LoadedSpriteset* FromFile(const std::string& name, IFileSystem& fs);
  static LoadedSpriteset* FromSpriteset(const Spriteset& spriteset);

  void retain() { ++references_; }
  void release();  // destroys the driver images and the object at 0
  int references() const { return references_; }

  const Spriteset& spriteset() const { return spriteset_; }
  const std::string& fileName() const { return file_name_; }
  // Null for an index outside the image list, so nothing is drawn from there.
  IMAGE image(int index) const;
  IMAGE flippedImage(int index) const;

 private:
  LoadedSpriteset() = default;
  ~LoadedSpriteset();
  bool CreateDriverImages();
  void DestroyDriverImages();

  Spriteset spriteset_;
  std::string file_name_;
  int references_ = 1;
  std::vector<IMAGE> images_, flipped_;
};

class SpritesetCache {
 public:
  ~SpritesetCache() { clear(); }
  LoadedSpriteset* load(const std::string& name, IFileSystem& fs);
  void release(LoadedSpriteset* spriteset);
  // One more user: a cached spriteset counts it in its entry, any other
  // takes a reference; release gives it back either way.
  void share(LoadedSpriteset* spriteset);
  void clear();
  int useCount(const LoadedSpriteset* spriteset) const;  // 0 when not cached
  int size() const { return int(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    int uses;
    LoadedSpriteset* spriteset;
  };
  std::vector<Entry>::iterator holding(const LoadedSpriteset* spriteset);

  std::vector<Entry> entries_;
};

}  // namespace kestal
