/*
 * Tests a rectangle's outline against segments. EdgesHitAny walks a list, EdgesHit discards by
 * bounding box and then tries the four sides, and SegmentHits settles one side. Zero-length cases
 * must come first there, because they too would make the determinant 0.
 */
#include "mapengine/Segments.h"

#include <algorithm>

namespace kestal {
namespace {

using Wide = __int128;

bool Within(int64_t v, int64_t a, int64_t b) { return std::min(a, b) <= v && v <= std::max(a, b); }

}  // namespace

bool SegmentHits(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Segment& b) {
  const int64_t x3 = b.x1, y3 = b.y1, x4 = b.x2, y4 = b.y2;
  const bool a_point = x1 == x2 && y1 == y2, b_point = x3 == x4 && y3 == y4;
  if (a_point || b_point) {
    if (!a_point) return false;
    const bool on = Within(x1, x3, x4) && Within(y1, y3, y4);
    // Lying in b's box proves that the point is on b only when b is horizontal or vertical.
    return on && (y3 == y4 || x3 == x4);
  }
  // Query (0,0)-(10,0) against (4,-5)-(4,5) gives d = 100 and n = 40, so s = 0.4 and t = 0.5: a
  // hit.
  const Wide d = Wide(x2 - x1) * (y4 - y3) - Wide(y2 - y1) * (x4 - x3);
  const Wide n = Wide(y1 - y3) * (x4 - x3) - Wide(x1 - x3) * (y4 - y3);
  if (d != 0) {
    const double s = double(n) / double(d);
    const double t = double(Wide(y1 - y3) * (x2 - x1) - Wide(x1 - x3) * (y2 - y1)) / double(d);
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
  }
  if (n != 0) return false;  // parallel and apart
  // On a shared line one axis decides: y for a vertical query, otherwise x.
  if (x1 == x2) return Within(y3, y1, y2) || Within(y4, y1, y2);
  return Within(x3, x1, x2) || Within(x4, x1, x2);
}

bool EdgesHit(const Rect& r, const Segment& s) {
  // Every hit lies in both bounding boxes.
  if (std::max(s.x1, s.x2) < r.x1 || std::min(s.x1, s.x2) > r.x2 || std::max(s.y1, s.y2) < r.y1 ||
      std::min(s.y1, s.y2) > r.y2)
    return false;
  return SegmentHits(r.x1, r.y1, r.x2, r.y1, s) || SegmentHits(r.x2, r.y1, r.x2, r.y2, s) ||
         SegmentHits(r.x1, r.y2, r.x2, r.y2, s) || SegmentHits(r.x1, r.y1, r.x1, r.y2, s);
}

bool EdgesHitAny(const Rect& r, const std::vector<Segment>& segments) {
  for (const Segment& s : segments)
    if (EdgesHit(r, s)) return true;
  return false;
}

}  // namespace kestal
