// The geometry of obstruction: rectangles in map pixels and the segment
// tests the rule is made of. Coordinates are 64-bit and the products 128-bit,
// so no position or segment from a file or a script overflows; only the
// crossing point is divided, in floating point.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/Tileset.h"

namespace kestal {

// Inclusive on every side: x1 <= x2, y1 <= y2.
struct Rect {
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

inline bool Overlap(const Rect& a, const Rect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Segment test of the query segment (x1, y1)-(x2, y2) against b, ends
// included. A point hits only a horizontal or vertical b it lies on; a b of
// zero length is hit only by a point; collinear segments hit when one of b's
// ends lies within the query's extent.
bool SegmentHits(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Segment& b);

// Whether one of the rectangle's four edges hits s: a segment lying wholly
// inside without reaching an edge does not count.
bool EdgesHit(const Rect& r, const Segment& s);

bool EdgesHitAny(const Rect& r, const std::vector<Segment>& segments);

}  // namespace kestal
