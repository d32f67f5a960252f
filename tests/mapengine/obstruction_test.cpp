// The obstruction test with its indexes (a segment grid per layer, the grid
// of standing persons) against a plain scan written from the rule: every
// segment of the layer, every cell of the layer, every person in list order.
// Random maps with segments of every shape (points, long ones, ones outside
// the map), tiles shown through an animation table and cells naming no tile,
// and persons of random bases that move, change layer and base, follow each
// other, ignore each other and stand on layers that do not exist. After each
// change a few queries compare the full answer (and the obstructing person),
// the tile test and the person test. Then a table of segment tests whose
// products overflow 64 bits.
#include "mapengine/Obstruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "formats/Map.h"
#include "formats/Spriteset.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/PersonList.h"

namespace kestal {
namespace {

constexpr int kTile = 16;
constexpr int kTiles = 8;

// --- The plain scan, from the rule ---

Rect PlacedBase(const BaseRect& b, int64_t x, int64_t y, bool zero_offset) {
  const int64_t cx = (int64_t(b.x1) + b.x2) / 2, cy = (int64_t(b.y1) + b.y2) / 2;
  const int64_t hx = zero_offset && b.x1 == b.x2 ? 1 : cx;
  const int64_t hy = zero_offset && b.y1 == b.y2 ? 1 : cy;
  return {b.x1 + x - hx, b.y1 + y - hy, b.x2 + x - hx, b.y2 + y - hy};
}

bool CornerIn(int64_t x, int64_t y, const Rect& r) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

bool AnyCornerIn(const Rect& a, const Rect& b) {
  return CornerIn(a.x1, a.y1, b) || CornerIn(a.x2, a.y1, b) || CornerIn(a.x1, a.y2, b) ||
         CornerIn(a.x2, a.y2, b);
}

struct Plain {
  const Map& map;
  const std::vector<int>& shown;
  PersonList& persons;

  bool OnLayer(const Person& p) const { return p.layer() >= 0 && p.layer() < map.numLayers(); }

  int Tile(const Person& p, int64_t x, int64_t y) const {
    if (!OnLayer(p)) return -1;
    const Layer& layer = map.layers[size_t(p.layer())];
    const Rect r = PlacedBase(p.base(), x, y, false);
    for (int row = 0; row < layer.height(); ++row)
      for (int column = 0; column < layer.width(); ++column) {
        if (row < r.y1 / kTile || row > r.y2 / kTile) continue;
        if (column < r.x1 / kTile || column > r.x2 / kTile) continue;
        const int value = layer.tile(column, row);
        if (value < 0 || value >= int(shown.size())) continue;
        const int tile = shown[size_t(value)];
        const Rect local{r.x1 - column * kTile, r.y1 - row * kTile, r.x2 - column * kTile,
                         r.y2 - row * kTile};
        if (EdgesHitAny(local, map.tileset.tile(tile).segments)) return tile;
      }
    return -1;
  }

  const Person* Blocker(const Person& p, int64_t x, int64_t y) const {
    if (!OnLayer(p)) return nullptr;
    const Rect r = PlacedBase(p.base(), x, y, false);
    const Person* found = nullptr;
    persons.ForEach([&](Person& q) {
      if (&q == &p || q.layer() != p.layer()) return true;
      for (const Person* l = persons.Find(q.leader); l; l = persons.Find(l->leader))
        if (l == &p) return true;
      const auto& ignored = p.ignore_list;
      if (std::find(ignored.begin(), ignored.end(), q.name()) != ignored.end()) return true;
      const double ox = q.x() - (double(q.base().x1) + q.base().x2) / 2;
      const double oy = q.y() - (double(q.base().y1) + q.base().y2) / 2;
      const Rect s{int64_t(ox + q.base().x1), int64_t(oy + q.base().y1), int64_t(ox + q.base().x2),
                   int64_t(oy + q.base().y2)};
      if (!AnyCornerIn(s, r) && !AnyCornerIn(r, s)) return true;
      found = &q;
      return false;
    });
    return found;
  }

  bool Obstructed(const Person& p, int64_t x, int64_t y, const Person** by) const {
    *by = nullptr;
    if (!OnLayer(p)) return false;
    if (EdgesHitAny(PlacedBase(p.base(), x, y, true), map.layers[size_t(p.layer())].segments))
      return true;
    if (!p.ignore_tile_obstructions && Tile(p, x, y) >= 0) return true;
    if (p.ignore_person_obstructions) return false;
    *by = Blocker(p, x, y);
    return *by != nullptr;
  }
};

// --- The random world ---

class ObstructionIndex : public ::testing::Test {
 protected:
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  Map map;
  std::vector<int> shown;
  PersonList persons{engine};
  Obstruction obstruction{
      map, [this](int t) { return t >= 0 && t < int(shown.size()) ? shown[size_t(t)] : -1; },
      persons};
  Plain plain{map, shown, persons};
  std::mt19937 random{77031};
  std::vector<PersonId> ids;
  int cases = 0;

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }

  // Segments mostly on the tile grid (so edges meet them exactly), some
  // anywhere, some points, some spanning the map, some far outside it.
  Segment RandomSegment(int w, int h) {
    const int kind = Pick(0, 9);
    if (kind < 4) {
      const int x = Pick(0, w) * kTile, y = Pick(0, h) * kTile;
      return Chance(50) ? Segment{x, y, x + kTile, y} : Segment{x, y, x, y + kTile};
    }
    if (kind < 7) {
      const int x = Pick(-20, w * kTile + 20), y = Pick(-20, h * kTile + 20);
      return {x, y, x + Pick(-40, 40), y + Pick(-40, 40)};
    }
    if (kind == 7) {
      const int x = Pick(0, w * kTile), y = Pick(0, h * kTile);
      return {x, y, x, y};
    }
    if (kind == 8)
      return {Pick(-100, 0), Pick(-100, h * kTile), Pick(w * kTile, w * kTile + 100),
              Pick(0, h * kTile)};
    return {Pick(5000, 6000), Pick(-6000, -5000), Pick(5000, 6000), Pick(-6000, -5000)};
  }

  void BuildMap() {
    map.tileset.create(kTile, kTile, kTiles);
    for (int t = 0; t < kTiles; ++t)
      for (int n = Pick(0, 3); n > 0; --n)
        map.tileset.tile(t).segments.push_back(
            {Pick(0, kTile), Pick(0, kTile), Pick(0, kTile), Pick(0, kTile)});
    for (int t = 0; t < kTiles; ++t) shown.push_back(Chance(30) ? Pick(0, kTiles - 1) : t);
    const int sizes[3][3] = {{24, 18, 900}, {10, 30, 200}, {6, 6, 0}};
    for (const auto& size : sizes) {
      Layer layer;
      layer.resize(size[0], size[1]);
      for (int& cell : layer.tiles()) cell = Chance(5) ? Pick(kTiles, 70000) : Pick(0, kTiles - 1);
      for (int n = 0; n < size[2]; ++n) layer.segments.push_back(RandomSegment(size[0], size[1]));
      map.appendLayer(layer);
    }
    obstruction.Index();
  }

  LoadedSpriteset* RandomSpriteset() {
    Spriteset s;
    const int kind = Pick(0, 9);
    if (kind == 0) {
      const int x = Pick(0, 20), y = Pick(0, 20);
      s.setBase(x, y, x, y);  // zero size
    } else if (kind == 1) {
      const int most = Chance(20) ? 1000 : 200;  // over many cells of the grid of persons
      s.setBase(Pick(0, most), Pick(0, most), Pick(0, most), Pick(0, most));  // maybe reversed
    } else {
      s.setBase(Pick(0, 4), Pick(0, 4), Pick(8, 24), Pick(6, 20));
    }
    return LoadedSpriteset::FromSpriteset(s);
  }

  int RandomLayer() { return Chance(90) ? Pick(0, 2) : (Chance(50) ? 5 : -1); }

  double RandomCoordinate(int size) {
    const int kind = Pick(0, 19);
    if (kind == 0) return Chance(50) ? 1e12 : -1e12;               // far outside, saturating
    if (kind < 4) return Pick(-24, 24) + (Chance(50) ? 0 : size);  // around the edges
    return Pick(0, size) + (Chance(20) ? Pick(1, 3) / 4.0 : 0);
  }

  void AddPerson() {
    const std::string name = "p" + std::to_string(Pick(0, 40));
    Person& p = persons.Add(name, name, false, RandomSpriteset(), RandomCoordinate(384),
                            RandomCoordinate(288), RandomLayer());
    ids.push_back(p.id());
  }

  Person* AnyPerson() {
    if (ids.empty()) return nullptr;
    return persons.Find(ids[size_t(Pick(0, int(ids.size()) - 1))]);
  }

  void Change() {
    Person* p = AnyPerson();
    const int what = Pick(0, 99);
    if (!p || what < 8) return AddPerson();
    if (what < 40) return persons.Place(*p, p->x() + Pick(-3, 3) * 0.5, p->y() + Pick(-3, 3));
    if (what < 50) return persons.Place(*p, RandomCoordinate(384), RandomCoordinate(288));
    if (what < 56) return persons.SetLayer(*p, RandomLayer());
    if (what < 60) return persons.SetSpriteset(*p, RandomSpriteset());
    if (what < 70) {
      Person* leader = AnyPerson();
      // A leader whose chain reaches p would close a circle.
      bool circle = leader == p;
      for (const Person* l = leader; l && !circle; l = persons.Find(l->leader)) circle = l == p;
      if (!circle) persons.SetLeader(*p, leader);
      // Followers stand on their leader, as following puts them.
      if (!circle && leader) persons.Move(*p, leader->x(), leader->y(), leader->layer());
      return;
    }
    if (what < 74) return persons.SetLeader(*p, nullptr);
    if (what < 82) {
      p->ignore_list.clear();
      for (int n = Pick(0, 3); n > 0; --n)
        p->ignore_list.push_back("p" + std::to_string(Pick(0, 40)));
      return;
    }
    if (what < 86) {
      p->ignore_person_obstructions = Chance(30);
      p->ignore_tile_obstructions = Chance(30);
      return;
    }
    if (what < 90) {
      for (const PersonId f : std::vector<PersonId>(p->followers))
        persons.SetLeader(*persons.Find(f), nullptr);
      persons.SetLeader(*p, nullptr);
      ids.erase(std::find(ids.begin(), ids.end(), p->id()));
      return persons.Remove(p->id());
    }
    persons.Move(*p, RandomCoordinate(384), RandomCoordinate(288), RandomLayer());
  }

  void Query() {
    const Person* p = AnyPerson();
    if (!p) return;
    int64_t x = int64_t(p->x()), y = int64_t(p->y());
    if (Chance(70) || x < -1000000 || x > 1000000 || y < -1000000 || y > 1000000) {
      x = int64_t(RandomCoordinate(384));
      y = int64_t(RandomCoordinate(288));
    } else {
      x += Pick(-8, 8);
      y += Pick(-8, 8);
    }
    const Person *by = nullptr, *plain_by = nullptr;
    const bool obstructed = obstruction.IsObstructed(*p, x, y, &by);
    ASSERT_EQ(obstructed, plain.Obstructed(*p, x, y, &plain_by)) << Where(*p, x, y);
    ASSERT_EQ(by, plain_by) << Where(*p, x, y);
    ASSERT_EQ(obstruction.ObstructingTile(*p, x, y), plain.Tile(*p, x, y)) << Where(*p, x, y);
    ASSERT_EQ(obstruction.ObstructingPerson(*p, x, y), plain.Blocker(*p, x, y)) << Where(*p, x, y);
    ++cases;
  }

  static std::string Where(const Person& p, int64_t x, int64_t y) {
    return p.name() + " on layer " + std::to_string(p.layer()) + " at " + std::to_string(x) + ", " +
           std::to_string(y);
  }
};

TEST_F(ObstructionIndex, AnswersAsThePlainScanDoes) {
  BuildMap();
  for (int i = 0; i < 60; ++i) AddPerson();
  int obstructed = 0, by_person = 0;
  for (int step = 0; step < 4000; ++step) {
    Change();
    for (int q = 0; q < 3; ++q) {
      ASSERT_NO_FATAL_FAILURE(Query());
    }
    const Person* p = AnyPerson();
    const Person* by = nullptr;
    if (p && obstruction.IsObstructed(*p, int64_t(p->x()), int64_t(p->y()), &by)) ++obstructed;
    if (by) ++by_person;
  }
  EXPECT_GE(cases, 10000);
  // The cases are worth something only if both answers come up often.
  EXPECT_GT(obstructed, 400);
  EXPECT_GT(by_person, 100);
}

// Products of coordinates near the int range need more than 64 bits.
TEST(SegmentTest, HugeCoordinatesDoNotOverflow) {
  constexpr int lo = std::numeric_limits<int>::min() + 1, hi = std::numeric_limits<int>::max();
  struct Case {
    int64_t x1, y1, x2, y2;
    Segment b;
    bool hit;
  };
  const Case cases[] = {
      {lo, 0, hi, 0, {0, lo, 0, hi}, true},               // crossing at the origin
      {lo, 1, hi, 1, {0, 2, 0, hi}, false},               // passing below its end
      {lo, lo, hi, hi, {lo, hi, hi, lo}, true},           // the two diagonals
      {lo, lo, hi, hi, {lo + 1, lo, hi, hi - 1}, false},  // parallel, one apart
      {lo, 5, hi, 5, {hi - 1, 5, hi + 0, 5}, true},       // collinear, overlapping at the end
      {0, 0, 0, 0, {lo, 0, hi, 0}, true},                 // a point on a long horizontal segment
      {0, 0, 0, 0, {lo, lo, hi, hi}, false},              // a point on a slanted one does not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentHits(c.x1, c.y1, c.x2, c.y2, c.b), c.hit)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

}  // namespace
}  // namespace kestal
