/*
 * Hands out places for small images inside shared square textures. Allocate picks a slot size,
 * looks for a page of that size with a free slot and makes a new page when it finds none; Free
 * turns a texel position back into the slot number Allocate computed it from.
 */
#include "drivers/kestal_gl/Atlas.h"

#include <algorithm>

namespace kestal::gl {
namespace {

constexpr int kSmallest = 8, kLargest = 128;
// At most 1024 slots a page, in pages of at most 1024 x 1024 texels.
int PageSide(int slot) { return std::min(1024, slot * 32); }

}  // namespace

Texture Atlas::Allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return {};
  int slot = kSmallest;
  while (slot < w || slot < h) slot *= 2;
  auto page = std::find_if(pages_.begin(), pages_.end(),
                           [&](const Page& p) { return p.slot == slot && !p.free.empty(); });
  if (page == pages_.end()) {
    Page fresh;
    fresh.slot = slot;
    fresh.per_row = PageSide(slot) / slot;
    glGenTextures(1, &fresh.id);
    glBindTexture(GL_TEXTURE_2D, fresh.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Clears errors left by earlier calls, which would otherwise look like a failed glTexImage2D
    // below.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PageSide(slot), PageSide(slot), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &fresh.id);
      return {};
    }
    for (int i = 0; i < fresh.per_row * fresh.per_row; ++i) fresh.free.push_back(i);
    pages_.push_back(std::move(fresh));
    page = pages_.end() - 1;
  }
  const int i = page->free.front();
  page->free.pop_front();
  // Slot 35 of a page with 32 a row and 32-texel slots lies at x = 3 * 32 = 96, y = 1 * 32 = 32.
  return {page->id, w, h, (i % page->per_row) * slot, (i / page->per_row) * slot, true};
}

void Atlas::Free(const Texture& t) {
  for (Page& p : pages_)
    if (p.id == t.id) {
      p.free.push_back(t.y / p.slot * p.per_row + t.x / p.slot);
      return;
    }
}

void Atlas::Clear() {
  for (Page& p : pages_) glDeleteTextures(1, &p.id);
  pages_.clear();
}

}  // namespace kestal::gl
