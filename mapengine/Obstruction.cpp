/*
 * Decides whether a person's base rectangle, placed at a given position, hits something on its
 * layer. IsObstructed asks the cheap-to-name sources in turn, the layer's segments, the tiles'
 * segments and then other persons, and stops at the first hit. Index builds layers_ from the map,
 * and until it has run the layer's segments obstruct nobody. near_ is a work list shared by the
 * person tests, so its contents last only until the next one.
 */
#include "mapengine/Obstruction.h"

#include <algorithm>

#include "mapengine/PersonList.h"

namespace kestal {
namespace {

// p's base rectangle placed at (x, y) with the centre offsets hx, hy.
Rect Placed(const BaseRect& b, int64_t x, int64_t y, int64_t hx, int64_t hy) {
  // With hx = 7, a base from 0 to 15 placed at x = 100 covers 93 to 108.
  return {b.x1 + x - hx, b.y1 + y - hy, b.x2 + x - hx, b.y2 + y - hy};
}

bool Inside(int64_t x, int64_t y, const Rect& r) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

bool CornerInside(const Rect& a, const Rect& b) {
  return Inside(a.x1, a.y1, b) || Inside(a.x2, a.y1, b) || Inside(a.x1, a.y2, b) ||
         Inside(a.x2, a.y2, b);
}

}  // namespace

bool Follows(const PersonList& persons, const Person& q, const Person& p) {
  // Climbs from q through its leaders. Each leader id must be in the list, since the result of
  // Find is used untested, and the chain must end.
  for (PersonId l = q.leader; l; l = persons.Find(l)->leader)
    if (l == p.id()) return true;
  return false;
}

Obstruction::Obstruction(const Map& map, ShownTile shown, const PersonList& persons)
    : map_(map), shown_(std::move(shown)), persons_(persons) {}

void Obstruction::Index() {
  layers_.clear();
  const int64_t tw = map_.tileset.tileWidth(), th = map_.tileset.tileHeight();
  for (const Layer& layer : map_.layers)
    layers_.emplace_back(layer.segments, layer.width() * tw, layer.height() * th);
}

bool Obstruction::OnLayer(const Person& p) const {
  return p.layer() >= 0 && p.layer() < map_.numLayers();
}

bool Obstruction::IsObstructed(const Person& p, int64_t x, int64_t y, const Person** by) const {
  // Cleared at the start, so by stays null when a segment or a tile is the obstacle.
  if (by) *by = nullptr;
  if (!OnLayer(p)) return false;
  if (TouchesLayer(p, x, y)) return true;
  if (!p.ignore_tile_obstructions && TileTest(p, x, y) >= 0) return true;
  if (p.ignore_person_obstructions) return false;
  const Person* q = PersonTest(p, x, y);
  if (by) *by = q;
  return q != nullptr;
}

int Obstruction::ObstructingTile(const Person& p, int64_t x, int64_t y) const {
  return OnLayer(p) ? TileTest(p, x, y) : -1;
}

const Person* Obstruction::ObstructingPerson(const Person& p, int64_t x, int64_t y) const {
  return OnLayer(p) ? PersonTest(p, x, y) : nullptr;
}

bool Obstruction::TouchesLayer(const Person& p, int64_t x, int64_t y) const {
  if (size_t(p.layer()) >= layers_.size()) return false;
  const BaseRect& b = p.base();
  // This test alone offsets an axis of zero size by 1.
  const int64_t hx = b.x1 == b.x2 ? 1 : b.CentreX();
  const int64_t hy = b.y1 == b.y2 ? 1 : b.CentreY();
  return layers_[size_t(p.layer())].Touches(Placed(b, x, y, hx, hy));
}

int Obstruction::TileTest(const Person& p, int64_t x, int64_t y) const {
  const int64_t tw = map_.tileset.tileWidth(), th = map_.tileset.tileHeight();
  // Guards the divisions by the tile size below.
  if (tw <= 0 || th <= 0) return -1;
  const Layer& layer = map_.layers[size_t(p.layer())];
  const BaseRect& b = p.base();
  const Rect r = Placed(b, x, y, b.CentreX(), b.CentreY());
  // Division truncates toward zero, so a base reaching a little past the
  // left or top edge still meets column or row 0; cells outside are skipped.
  const int64_t first_row = std::max<int64_t>(r.y1 / th, 0);
  // With 16-pixel tiles, a base ending at y = -20 gives -1, which is less than first_row, so no
  // row is visited.
  const int64_t last_row = std::min<int64_t>(r.y2 / th, layer.height() - 1);
  const int64_t first_column = std::max<int64_t>(r.x1 / tw, 0);
  const int64_t last_column = std::min<int64_t>(r.x2 / tw, layer.width() - 1);
  for (int64_t row = first_row; row <= last_row; ++row)
    for (int64_t column = first_column; column <= last_column; ++column) {
      const int tile = shown_(layer.tile(int(column), int(row)));
      if (tile < 0) continue;
      // Moves the base into the tile's own coordinates: x = 40 in column 2 of 16-pixel tiles
      // becomes 8.
      const Rect local{r.x1 - column * tw, r.y1 - row * th, r.x2 - column * tw, r.y2 - row * th};
      if (EdgesHitAny(local, map_.tileset.tile(tile).segments)) return tile;
    }
  return -1;
}

const Person* Obstruction::PersonTest(const Person& p, int64_t x, int64_t y) const {
  const BaseRect& b = p.base();
  const Rect r = Placed(b, x, y, b.CentreX(), b.CentreY());
  persons_.Near(p.layer(), r, near_);
  for (const PersonGrid::Entry& near : near_) {
    const Person* q = near.person;
    const Rect& s = q->Standing();
    // Persons following p do not block it, but p's own leader still does, as the chain is climbed
    // from q only.
    if (q == &p || !Overlap(r, s) || Follows(persons_, *q, p)) continue;
    const auto& ignored = p.ignore_list;
    if (std::find(ignored.begin(), ignored.end(), q->name()) != ignored.end()) continue;
    // Tested both ways, because a large base around a small one has no corner inside it.
    if (CornerInside(s, r) || CornerInside(r, s)) return q;
  }
  return nullptr;
}

}  // namespace kestal
