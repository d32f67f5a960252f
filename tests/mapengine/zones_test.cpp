// The trigger and zone indexes against a plain scan of the whole list, with
// the rules written out here: random maps of triggers and zones (clustered,
// overlapping, huge, empty and at the ends of the coordinate range) and
// random points, often right at a trigger's or a zone's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mapengine/PlaceIndex.h"

namespace kestal {
namespace {

// The first trigger in list order with -(w / 2) <= x - px < w / 2 and
// likewise on y, or -1.
int ScanTriggers(const std::vector<RuntimeTrigger>& list, int64_t px, int64_t py, int w, int h) {
  for (size_t i = 0; i < list.size(); ++i) {
    const int64_t dx = list[i].x - px, dy = list[i].y - py;
    if (-(w / 2) <= dx && dx < w / 2 && -(h / 2) <= dy && dy < h / 2) return int(i);
  }
  return -1;
}

std::vector<int> ScanZones(const std::vector<RuntimeZone>& list, int64_t px, int64_t py,
                           int layer) {
  std::vector<int> found;
  for (size_t i = 0; i < list.size(); ++i) {
    const RuntimeZone& z = list[i];
    if (z.x1 <= px && px < z.x2 && z.y1 <= py && py < z.y2 && z.layer == layer)
      found.push_back(int(i));
  }
  return found;
}

class Indexes : public ::testing::Test {
 protected:
  std::mt19937 random{20261222};

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  // Coordinates from the file's 16-bit range, bunched round a few spots so
  // that triggers and zones crowd and overlap.
  int Coordinate() {
    static const int spots[] = {0, 40, 1000, 30000, 65535};
    return Between(0, 3) == 0 ? Between(0, 65535)
                              : std::clamp(spots[Between(0, 4)] + Between(-70, 70), 0, 65535);
  }

  // A point near something of the map, often exactly on an edge.
  int64_t Near(int64_t v) {
    switch (Between(0, 3)) {
      case 0:
        return v;
      case 1:
        return v + Between(-9, 9);
      case 2:
        return Between(-100, 66000);
      default:
        return v + (Between(0, 1) ? INT32_MAX : INT32_MIN) / Between(1, 3);
    }
  }
};

TEST_F(Indexes, TriggersMatchThePlainScan) {
  for (int round = 0; round < 40; ++round) {
    const int w = Between(0, 3) == 0 ? Between(0, 3) : Between(4, 48);
    const int h = Between(0, 3) == 0 ? Between(0, 3) : Between(4, 48);
    std::vector<RuntimeTrigger> triggers(size_t(Between(0, 600)));
    for (RuntimeTrigger& t : triggers) t = {Coordinate(), Coordinate(), Between(0, 3)};
    TriggerIndex index;
    index.Build(triggers, w, h);
    for (int q = 0; q < 2000; ++q) {
      const RuntimeTrigger& at = triggers.empty()
                                     ? RuntimeTrigger{}
                                     : triggers[size_t(Between(0, int(triggers.size()) - 1))];
      const int64_t px = Near(at.x + Between(-(w / 2) - 1, w / 2 + 1));
      const int64_t py = Near(at.y + Between(-(h / 2) - 1, h / 2 + 1));
      ASSERT_EQ(index.Find(px, py), ScanTriggers(triggers, px, py, w, h))
          << "tile " << w << "x" << h << " at " << px << ", " << py;
    }
  }
}

TEST_F(Indexes, ZonesMatchThePlainScan) {
  for (int round = 0; round < 40; ++round) {
    std::vector<RuntimeZone> zones(size_t(Between(0, 600)));
    for (RuntimeZone& z : zones) {
      const int x = Coordinate(), y = Coordinate();
      const int size = Between(0, 9) == 0   ? 65535
                       : Between(0, 4) == 0 ? Between(0, 2)
                                            : Between(1, 300);
      z.x1 = x, z.y1 = y;
      z.x2 = std::min(65535, x + Between(0, size));
      z.y2 = std::min(65535, y + Between(0, size));
      z.layer = Between(0, 2);
    }
    ZoneIndex index;
    index.Build(zones);
    std::vector<int> found;
    for (int q = 0; q < 2000; ++q) {
      const RuntimeZone& at =
          zones.empty() ? RuntimeZone{} : zones[size_t(Between(0, int(zones.size()) - 1))];
      const int64_t px = Near(Between(0, 1) ? at.x1 + Between(-1, 1) : at.x2 + Between(-1, 0));
      const int64_t py = Near(Between(0, 1) ? at.y1 + Between(-1, 1) : at.y2 + Between(-1, 0));
      const int layer = Between(0, 3);
      index.Find(px, py, layer, found);
      ASSERT_EQ(found, ScanZones(zones, px, py, layer)) << px << ", " << py << " on " << layer;
    }
  }
}

// The edge cases of the rule itself: with 16-pixel tiles a trigger at
// (40, 40) matches points from 33 to 48 on each axis; an odd tile width
// halves down; a zone's right and bottom edges are outside it.
TEST(TriggerRule, HalfATileEachWay) {
  std::vector<RuntimeTrigger> one = {{40, 40, 0}};
  TriggerIndex index;
  index.Build(one, 16, 16);
  for (int p = 30; p <= 52; ++p) {
    EXPECT_EQ(index.Find(p, 40), p >= 33 && p <= 48 ? 0 : -1) << p;
    EXPECT_EQ(index.Find(40, p), p >= 33 && p <= 48 ? 0 : -1) << p;
  }
  index.Build(one, 15, 1);  // halves 7 and 0: nothing matches on y
  EXPECT_EQ(index.Find(40, 40), -1);
  index.Build(one, 15, 2);
  EXPECT_EQ(index.Find(34, 40), 0);
  EXPECT_EQ(index.Find(33, 40), -1);
  EXPECT_EQ(index.Find(47, 40), 0);
  EXPECT_EQ(index.Find(48, 40), -1);
}

TEST(ZoneRule, RightAndBottomEdgesAreOutside) {
  std::vector<RuntimeZone> zones(2);
  zones[0].x1 = 10, zones[0].y1 = 10, zones[0].x2 = 20, zones[0].y2 = 20;
  zones[1] = zones[0];
  zones[1].layer = 1;
  ZoneIndex index;
  index.Build(zones);
  std::vector<int> found;
  index.Find(10, 19, 0, found);
  EXPECT_EQ(found, std::vector<int>{0});
  index.Find(20, 15, 0, found);
  EXPECT_TRUE(found.empty());
  index.Find(15, 20, 1, found);
  EXPECT_TRUE(found.empty());
  index.Find(19, 10, 1, found);
  EXPECT_EQ(found, std::vector<int>{1});
}

}  // namespace
}  // namespace kestal
