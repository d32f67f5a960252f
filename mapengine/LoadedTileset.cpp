/*
 * Makes driver images from tile pixels and keeps them in tile order. Append collects its new
 * entries in a list of their own and Rebuild in a single entry, so a failure leaves the stored
 * tiles as they were; Build clears first and so ends up empty.
 */
#include "mapengine/LoadedTileset.h"

#include "formats/Tileset.h"
#include "graphics/Image32.h"
#include "graphics/ImageFile.h"
#include "platform/VideoDriver.h"

namespace kestal {

LoadedTileset::~LoadedTileset() { Clear(); }

bool LoadedTileset::Make(const Image32& pixels, Entry& entry) {
  entry.image = CreateDriverImage(pixels);
  if (!entry.image) return false;
  const RGBA* p = pixels.pixels();
  const size_t count = size_t(pixels.width()) * size_t(pixels.height());
  bool empty = true, opaque = true;
  // Stops once both flags are false, since no later pixel can make either true again: alphas 0 and
  // 255 settle it after two pixels.
  for (size_t i = 0; i < count && (empty || opaque); ++i) {
    empty = empty && p[i].alpha == 0;
    opaque = opaque && p[i].alpha == 255;
  }
  entry.empty = empty;
  entry.opaque = opaque;
  return true;
}

void LoadedTileset::Destroy(Entry& entry) {
  for (IMAGE* image : {&entry.image, &entry.transparent}) {
    if (*image && Video().DestroyImage) Video().DestroyImage(*image);
    *image = nullptr;
  }
}

IMAGE LoadedTileset::Transparent(int index, const Image32& pixels) {
  Entry& entry = tiles_[size_t(index)];
  if (!entry.transparent) {
    Image32 copy(pixels);
    copy.setAlpha(0);
    entry.transparent = CreateDriverImage(copy);
  }
  return entry.transparent;
}

bool LoadedTileset::Build(const Tileset& tileset) {
  Clear();
  return Append(tileset, 0);
}

bool LoadedTileset::Append(const Tileset& tileset, int first) {
  std::vector<Entry> added(size_t(tileset.numTiles() - first));
  for (size_t i = 0; i < added.size(); ++i) {
    if (Make(tileset.tile(first + int(i)).image, added[i])) continue;
    // Entries not yet reached hold null images, which Destroy skips.
    for (Entry& entry : added) Destroy(entry);
    return false;
  }
  tiles_.insert(tiles_.end(), added.begin(), added.end());
  return true;
}

bool LoadedTileset::Rebuild(int index, const Image32& pixels) {
  Entry entry;
  if (!Make(pixels, entry)) return false;
  // The zero-alpha copy goes too, so Transparent makes it afresh from the new pixels.
  Destroy(tiles_[size_t(index)]);
  tiles_[size_t(index)] = entry;
  return true;
}

void LoadedTileset::Clear() {
  for (Entry& entry : tiles_) Destroy(entry);
  tiles_.clear();
}

}  // namespace kestal
