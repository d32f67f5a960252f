/*
 * Turns lists of triggers and zones into hash grids of list positions, then answers which of them
 * a point hits. Each Build drops the old grid and keeps a pointer to the caller's vector, which
 * Find reads again for the exact test. That vector must therefore outlive the index, and a change
 * to its order, positions or layers needs another Build.
 */
#include "mapengine/PlaceIndex.h"

#include <algorithm>
#include <functional>

namespace kestal {
namespace {

// Plain division rounds toward zero, which would merge the cells on both sides of it: -1 / 16
// gives 0, but the cell wanted is -1.
int64_t FloorDiv(int64_t a, int64_t d) {
  const int64_t q = a / d;
  return (a % d != 0 && (a < 0) != (d < 0)) ? q - 1 : q;
}

// Cells of points the engine can hold fit 32 bits; a key that wraps only
// brings in candidates that the exact test then refuses.
uint64_t CellKey(int64_t cx, int64_t cy) { return (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy); }

bool Within(int64_t d, int64_t half) { return -half <= d && d < half; }

}  // namespace

bool TriggerMatches(const RuntimeTrigger& t, int64_t px, int64_t py, int tile_width,
                    int tile_height) {
  return Within(t.x - px, tile_width / 2) && Within(t.y - py, tile_height / 2);
}

bool ZoneContains(const RuntimeZone& z, int64_t px, int64_t py, int layer) {
  return z.x1 <= px && px < z.x2 && z.y1 <= py && py < z.y2 && z.layer == layer;
}

void TriggerIndex::Build(const std::vector<RuntimeTrigger>& triggers, int tile_width,
                         int tile_height) {
  triggers_ = &triggers;
  tile_w_ = tile_width;
  tile_h_ = tile_height;
  half_w_ = tile_width / 2;
  half_h_ = tile_height / 2;
  cells_.clear();
  // A tile one pixel wide halves to 0, which would also make the cell size a zero divisor below.
  if (half_w_ <= 0 || half_h_ <= 0) return;  // nothing can match
  for (size_t i = 0; i < triggers.size(); ++i)
    cells_[CellKey(FloorDiv(triggers[i].x, 2 * half_w_), FloorDiv(triggers[i].y, 2 * half_h_))]
        .push_back(int(i));
}

int TriggerIndex::Find(int64_t px, int64_t py) const {
  if (cells_.empty()) return -1;
  const int64_t w = 2 * half_w_, h = 2 * half_h_;
  int best = -1;
  // A match has y from py - half_h_ to py + half_h_ - 1. With a half of 8 and py = 20 that is 12
  // to 27, so rows 0 and 1.
  for (int64_t cy = FloorDiv(py - half_h_, h); cy <= FloorDiv(py + half_h_ - 1, h); ++cy)
    for (int64_t cx = FloorDiv(px - half_w_, w); cx <= FloorDiv(px + half_w_ - 1, w); ++cx) {
      const auto cell = cells_.find(CellKey(cx, cy));
      if (cell == cells_.end()) continue;
      for (int i : cell->second) {
        // Positions ascend within a cell, so nothing further on can beat best.
        if (best >= 0 && i >= best) break;
        if (TriggerMatches((*triggers_)[size_t(i)], px, py, tile_w_, tile_h_)) {
          best = i;
          break;
        }
      }
    }
  return best;
}

size_t ZoneIndex::KeyHash::operator()(const Key& k) const {
  const uint64_t a = CellKey(k.cx, k.cy);
  const uint64_t b = (uint64_t(uint32_t(k.layer)) << 8) ^ uint64_t(k.level);
  return std::hash<uint64_t>()(a ^ (b * 0x9E3779B97F4A7C15ull));
}

void ZoneIndex::Build(const std::vector<RuntimeZone>& zones) {
  zones_ = &zones;
  cells_.clear();
  levels_.clear();
  for (size_t i = 0; i < zones.size(); ++i) {
    const RuntimeZone& z = zones[i];
    // Widened first, since the difference of two ints can overflow an int.
    const int64_t size = std::max(int64_t(z.x2) - z.x1, int64_t(z.y2) - z.y1);
    if (z.x2 <= z.x1 || z.y2 <= z.y1) continue;  // contains nothing
    // A 40 by 20 zone gets level 6, with cells of 64 pixels.
    int level = 0;
    while ((int64_t(1) << level) < size) ++level;
    const int64_t cell = int64_t(1) << level;
    for (int64_t cy = FloorDiv(z.y1, cell); cy <= FloorDiv(int64_t(z.y2) - 1, cell); ++cy)
      for (int64_t cx = FloorDiv(z.x1, cell); cx <= FloorDiv(int64_t(z.x2) - 1, cell); ++cx)
        cells_[Key{cx, cy, z.layer, level}].push_back(int(i));
    // A level listed twice would make Find report its zones twice.
    if (std::find(levels_.begin(), levels_.end(), level) == levels_.end()) levels_.push_back(level);
  }
}

void ZoneIndex::Find(int64_t px, int64_t py, int layer, std::vector<int>& found) const {
  found.clear();
  for (int level : levels_) {
    const int64_t cell = int64_t(1) << level;
    const auto bucket = cells_.find(Key{FloorDiv(px, cell), FloorDiv(py, cell), layer, level});
    if (bucket == cells_.end()) continue;
    for (int i : bucket->second)
      if (ZoneContains((*zones_)[size_t(i)], px, py, layer)) found.push_back(i);
  }
  // A point lies in one cell per level, so no zone comes twice.
  std::sort(found.begin(), found.end());
}

}  // namespace kestal
