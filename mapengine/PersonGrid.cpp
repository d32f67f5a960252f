/*
 * Files each person under the cells its rectangle covers, so that a query collects only those
 * nearby. The caller's Place records which lists hold the entry; Leave() trusts it and looks
 * nothing up twice, so only Enter() and Leave() may change it. Near() turns its rectangle into
 * cells by the same rule, which is what makes shared ground mean a shared cell.
 */
#include "mapengine/PersonGrid.h"

#include <algorithm>

namespace kestal {
namespace {

constexpr int kCellShift = 6;            // 64-pixel cells
constexpr int64_t kCellLimit = 1 << 24;  // cell indices beyond fall into the border cells
constexpr int64_t kWideCells = 64;       // a person covering more cells is listed apart
constexpr int64_t kScanCells = 256;      // a query covering more cells walks the occupied ones

// The shift rounds down, where division would not: -1 falls in cell -1, not 0. Clamping keeps the
// order of cells, so rectangles that meet far out still share a border cell.
int CellOf(int64_t v) { return int(std::clamp<int64_t>(v >> kCellShift, -kCellLimit, kCellLimit)); }

int64_t Count(const PersonGrid::Place& p) { return int64_t(p.x2 - p.x1 + 1) * (p.y2 - p.y1 + 1); }

// The entry must be in the list, as erasing at end() is undefined.
void Erase(std::vector<PersonGrid::Entry>& list, PersonGrid::Entry e) {
  list.erase(std::find(list.begin(), list.end(), e));
}

}  // namespace

PersonGrid::Place PersonGrid::Cells(int layer, const Rect& r) const {
  Place p;
  p.entered = true;
  p.layer = layer;
  p.x1 = CellOf(r.x1), p.y1 = CellOf(r.y1), p.x2 = CellOf(r.x2), p.y2 = CellOf(r.y2);
  // 8 by 8 cells is exactly 64 and still goes into the cells; 9 by 8 is wide.
  p.wide = Count(p) > kWideCells;
  return p;
}

void PersonGrid::Enter(Entry id, int layer, const Rect& r, Place& place) {
  const Place next = Cells(layer, r);
  // A wide person is listed by layer alone, so moving within the layer changes nothing and its
  // recorded cells may go stale.
  if (place.entered && place.layer == next.layer && place.wide == next.wide &&
      (place.wide ||
       (place.x1 == next.x1 && place.y1 == next.y1 && place.x2 == next.x2 && place.y2 == next.y2)))
    return;  // the same cells
  // Leave() needs the old cells, so it runs before place is overwritten.
  Leave(id, place);
  place = next;
  if (place.wide) {
    wide_[layer].push_back(id);
    return;
  }
  for (int y = place.y1; y <= place.y2; ++y)
    for (int x = place.x1; x <= place.x2; ++x) cells_[{layer, x, y}].push_back(id);
}

void PersonGrid::Leave(Entry id, Place& place) {
  if (!place.entered) return;
  place.entered = false;
  if (place.wide) {
    auto list = wide_.find(place.layer);
    Erase(list->second, id);
    if (list->second.empty()) wide_.erase(list);
    return;
  }
  for (int y = place.y1; y <= place.y2; ++y)
    for (int x = place.x1; x <= place.x2; ++x) {
      auto cell = cells_.find({place.layer, x, y});
      Erase(cell->second, id);
      // Dropping empty lists keeps the walk over cells_ in Near() limited to occupied cells.
      if (cell->second.empty()) cells_.erase(cell);
    }
}

void PersonGrid::Near(int layer, const Rect& r, std::vector<Entry>& out) const {
  out.clear();
  const Place span = Cells(layer, r);
  // A huge rectangle could span trillions of cells, so beyond the limit the occupied ones are
  // filtered instead.
  if (Count(span) > kScanCells) {
    for (const auto& [key, ids] : cells_)
      if (key.layer == layer && key.x >= span.x1 && key.x <= span.x2 && key.y >= span.y1 &&
          key.y <= span.y2)
        out.insert(out.end(), ids.begin(), ids.end());
  } else {
    for (int y = span.y1; y <= span.y2; ++y)
      for (int x = span.x1; x <= span.x2; ++x) {
        auto cell = cells_.find({layer, x, y});
        if (cell != cells_.end()) out.insert(out.end(), cell->second.begin(), cell->second.end());
      }
  }
  // Wide persons are added wherever they stand on the layer; the caller's exact test rejects the
  // distant ones.
  auto wide = wide_.find(layer);
  if (wide != wide_.end()) out.insert(out.end(), wide->second.begin(), wide->second.end());
  if (out.size() < 2) return;
  // A person in several cells was collected once for each. Sorting brings the copies together for
  // unique() and restores list order, which PersonTest() needs to return the first obstructing
  // person.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace kestal
