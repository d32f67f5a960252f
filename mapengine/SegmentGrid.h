// One layer's obstruction segments, put in a grid when the map opens so that
// a rectangle is tested only against the segments near it. The grid covers
// the layer in about as many cells as there are segments; a segment goes
// into every cell its bounding box covers, or, when that box spans many
// cells, into a short list tested every time. Coordinates outside the layer
// fall into its border cells, which keeps the candidates a superset of the
// segments whose boxes meet the rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "mapengine/Segments.h"

namespace kestal {

class SegmentGrid {
 public:
  SegmentGrid() = default;
  // The segments of a layer of width x height pixels.
  SegmentGrid(std::vector<Segment> segments, int64_t width, int64_t height);

  // Whether an edge of r hits one of the segments (EdgesHit).
  bool Touches(const Rect& r) const;

 private:
  struct Span {
    int x1, y1, x2, y2;  // cells, inclusive
    int64_t count() const { return int64_t(x2 - x1 + 1) * (y2 - y1 + 1); }
  };
  Span Cells(const Rect& r) const;
  int Column(int64_t x) const;
  int Row(int64_t y) const;

  std::vector<Segment> segments_;
  Rect extent_;  // of every segment's bounding box
  int64_t cell_w_ = 1, cell_h_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t>
      starts_;  // cell c holds entries_[starts_[c]] to entries_[starts_[c + 1] - 1]
  std::vector<uint32_t> entries_;  // segment indices
  std::vector<uint32_t> wide_;     // segments tested for every rectangle
};

}  // namespace kestal
