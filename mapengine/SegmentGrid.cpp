/*
 * Finds out whether a rectangle's edge hits one of many fixed segments while testing few of them.
 * The constructor picks the grid's shape, then files segment indices by cell in one flat array,
 * counting in a first pass and filling in a second. Touches rejects by the common extent, tries
 * the wide segments, then walks the cells under the rectangle. Filing and lookup must both go
 * through Cells, or a segment could be missed.
 */
#include "mapengine/SegmentGrid.h"

#include <algorithm>
#include <cmath>

namespace kestal {
namespace {

constexpr int kMaxCells = 1 << 16;
constexpr int64_t kSmallestCell = 8;  // pixels
constexpr int64_t kWideCells = 16;  // a segment covering more cells is tested always

Rect Box(const Segment& s) {
  return {std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
}

}  // namespace

SegmentGrid::SegmentGrid(std::vector<Segment> segments, int64_t width, int64_t height)
    : segments_(std::move(segments)) {
  // The grid then has no columns or rows, so Touches must return before it calls Cells.
  if (segments_.empty()) return;
  extent_ = Box(segments_[0]);
  for (const Segment& s : segments_) {
    const Rect b = Box(s);
    extent_ = {std::min(extent_.x1, b.x1), std::min(extent_.y1, b.y1), std::max(extent_.x2, b.x2),
               std::max(extent_.y2, b.y2)};
  }
  // About one cell per segment over the layer, shaped like it.
  const int64_t w = std::max<int64_t>(width, 1), h = std::max<int64_t>(height, 1);
  const int target = int(std::min<size_t>(segments_.size(), kMaxCells));
  const double aspect = double(w) / double(h);
  // For 100 segments on 1600 x 400 pixels the aspect is 4, which gives 20 columns, 5 rows and
  // cells of 80 x 80 pixels.
  columns_ = int(std::clamp<double>(std::sqrt(target * aspect), 1, target));
  columns_ = int(std::clamp<int64_t>(w / kSmallestCell, 1, columns_));
  rows_ = int(std::clamp<int64_t>(h / kSmallestCell, 1, std::max(1, target / columns_)));
  // Rounded up so that the cells together cover the whole layer.
  cell_w_ = (w + columns_ - 1) / columns_;
  cell_h_ = (h + rows_ - 1) / rows_;

  // The extra last element gives the final cell an end in starts_.
  std::vector<uint32_t> counts(size_t(columns_) * rows_ + 1, 0);
  std::vector<Span> spans;
  spans.reserve(segments_.size());
  for (const Segment& s : segments_) {
    spans.push_back(Cells(Box(s)));
    const Span& c = spans.back();
    if (c.count() > kWideCells) continue;
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) ++counts[size_t(y) * columns_ + x];
  }
  starts_.assign(counts.size(), 0);
  // Counts of 2, 0 and 3 give starts 0, 2, 2, 5; equal neighbours mean an empty cell.
  for (size_t c = 1; c < counts.size(); ++c) starts_[c] = starts_[c - 1] + counts[c - 1];
  entries_.resize(starts_.back());
  std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
  for (size_t i = 0; i < segments_.size(); ++i) {
    const Span& c = spans[i];
    // This must be the same test as in the counting pass, or entries would spill into the next
    // cell's range.
    if (c.count() > kWideCells) {
      wide_.push_back(uint32_t(i));
      continue;
    }
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) entries_[fill[size_t(y) * columns_ + x]++] = uint32_t(i);
  }
}

int SegmentGrid::Column(int64_t x) const {
  // The result never falls as x grows, so overlapping ranges get overlapping cells even off the
  // layer. With 20 columns of 80 pixels, x = 1700 gives 21, cut to 19.
  return int(std::clamp<int64_t>(x < 0 ? 0 : x / cell_w_, 0, columns_ - 1));
}

int SegmentGrid::Row(int64_t y) const {
  return int(std::clamp<int64_t>(y < 0 ? 0 : y / cell_h_, 0, rows_ - 1));
}

SegmentGrid::Span SegmentGrid::Cells(const Rect& r) const {
  return {Column(r.x1), Row(r.y1), Column(r.x2), Row(r.y2)};
}

bool SegmentGrid::Touches(const Rect& r) const {
  if (segments_.empty() || !Overlap(r, extent_)) return false;
  for (uint32_t i : wide_)
    if (EdgesHit(r, segments_[i])) return true;
  const Span c = Cells(r);
  // A rectangle over much of the grid meets most segments anyway, some of
  // them in several cells: the plain list is then the shorter walk.
  if (c.count() * 4 > int64_t(columns_) * rows_) return EdgesHitAny(r, segments_);
  for (int y = c.y1; y <= c.y2; ++y)
    for (int x = c.x1; x <= c.x2; ++x) {
      const size_t cell = size_t(y) * columns_ + x;
      for (uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k)
        if (EdgesHit(r, segments_[entries_[k]])) return true;
    }
  return false;
}

}  // namespace kestal
