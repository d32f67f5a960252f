/*
 * Builds two driver images for each frame image, upright and flipped vertically, and shares
 * spritesets through two separate counts. A spriteset's reference count decides when it is
 * destroyed, while a cache entry's uses count its users under one file name. The entry holds a
 * single reference for all those users together, so giving back the last use drops the entry and
 * then that reference.
 */
#include "graphics/LoadedSpriteset.h"

#include <algorithm>

#include "platform/VideoDriver.h"

namespace kestal {

LoadedSpriteset* LoadedSpriteset::FromFile(const std::string& name, IFileSystem& fs) {
  LoadedSpriteset* loaded = new LoadedSpriteset;
  if (!loaded->spriteset_.read(name, fs) || !loaded->CreateDriverImages()) {
    delete loaded;
    return nullptr;
  }
  loaded->file_name_ = name;
  return loaded;
}

LoadedSpriteset* LoadedSpriteset::FromSpriteset(const Spriteset& spriteset) {
  LoadedSpriteset* loaded = new LoadedSpriteset;
  loaded->spriteset_ = spriteset;
  // A failure here leaves a spriteset without driver images; its images draw
  // as nothing.
  loaded->CreateDriverImages();
  return loaded;
}

LoadedSpriteset::~LoadedSpriteset() { DestroyDriverImages(); }

void LoadedSpriteset::release() {
  if (--references_ == 0) delete this;
}

// The two lists grow in step, so one index finds a frame and its reflection; a failure empties
// both.
bool LoadedSpriteset::CreateDriverImages() {
  for (int i = 0; i < spriteset_.numImages(); ++i) {
    const Image32& image = spriteset_.image(i);
    Image32 flipped(image);
    flipped.flipVertically();
    IMAGE normal = Video().CreateImage(image.width(), image.height(), image.pixels());
    IMAGE reflected =
        normal ? Video().CreateImage(flipped.width(), flipped.height(), flipped.pixels())
               : nullptr;
    if (!reflected) {
      // This image is not in a list yet, so DestroyDriverImages would miss it.
      if (normal) Video().DestroyImage(normal);
      DestroyDriverImages();
      return false;
    }
    images_.push_back(normal);
    flipped_.push_back(reflected);
  }
  return true;
}

void LoadedSpriteset::DestroyDriverImages() {
  for (IMAGE image : images_) Video().DestroyImage(image);
  for (IMAGE image : flipped_) Video().DestroyImage(image);
  images_.clear();
  flipped_.clear();
}

IMAGE LoadedSpriteset::image(int index) const {
  // Bounded by the handle list, not the model's image count, since the list is empty after a
  // failed creation.
  return index >= 0 && index < int(images_.size()) ? images_[size_t(index)] : nullptr;
}

IMAGE LoadedSpriteset::flippedImage(int index) const {
  return index >= 0 && index < int(flipped_.size()) ? flipped_[size_t(index)] : nullptr;
}

LoadedSpriteset* SpritesetCache::load(const std::string& name, IFileSystem& fs) {
  for (Entry& entry : entries_) {
    // A hit ignores fs, so the file is not read again while its entry lives.
    if (entry.name == name) {
      ++entry.uses;
      return entry.spriteset;
    }
  }
  LoadedSpriteset* loaded = LoadedSpriteset::FromFile(name, fs);
  if (loaded) entries_.push_back({name, 1, loaded});
  return loaded;
}

std::vector<SpritesetCache::Entry>::iterator SpritesetCache::holding(
    const LoadedSpriteset* spriteset) {
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.spriteset == spriteset; });
}

// Two loads of one name give 2 uses but 1 reference; the second release here erases the entry and
// frees that reference.
void SpritesetCache::release(LoadedSpriteset* spriteset) {
  auto entry = holding(spriteset);
  if (entry == entries_.end()) {
    spriteset->release();
    return;
  }
  if (--entry->uses == 0) {
    entries_.erase(entry);
    spriteset->release();
  }
}

void SpritesetCache::share(LoadedSpriteset* spriteset) {
  auto entry = holding(spriteset);
  if (entry == entries_.end())
    spriteset->retain();
  else
    ++entry->uses;
}

// Drops one reference per entry whatever its uses, so a loaded pointer stays valid afterwards only
// if someone also retained it.
void SpritesetCache::clear() {
  for (Entry& entry : entries_) entry.spriteset->release();
  entries_.clear();
}

int SpritesetCache::useCount(const LoadedSpriteset* spriteset) const {
  for (const Entry& entry : entries_)
    if (entry.spriteset == spriteset) return entry.uses;
  return 0;
}

}  // namespace kestal
