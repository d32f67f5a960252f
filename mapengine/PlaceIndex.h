// Where the open map's triggers and zones are, the rules that match a point
// to them, and the indexes that find them. Their scripts and the steps that
// run them are ZonesAndTriggers'.
//
// A trigger matches a point when the point lies within half a tile of it:
// -(tile width / 2) <= trigger x - px < tile width / 2, and likewise on y
// with the tile height (halves in integer division). Its layer plays no part.
// A point matches the first such trigger in list order.
//
// A zone contains a point on a layer when x1 <= px < x2, y1 <= py < y2 and
// the layer is the zone's runtime layer (copied when the map opened).
//
// Triggers and zones never move while a map is open, so both are indexed when
// it opens and every query costs about the same with a hundred of them or
// ten thousand. Candidates come out of the indexes in list order and are
// tested with the exact rule, so the answers equal a scan of the whole list.
//   - Triggers sit in a grid of cells one tile (two half tiles) wide and
//     high: a point's matches lie in at most two cells each way.
//   - Zones sit in a hierarchy of grids: a zone goes to the level whose cells
//     are the smallest power of two at least as large as the zone, where it
//     covers at most two cells each way; a point looks up one cell per level
//     in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kestal {

struct RuntimeTrigger {
  int x = 0, y = 0, layer = 0;  // pixels
};

struct RuntimeZone {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // pixels; right and bottom exclusive
  int layer = 0;
  int reactivate_steps = 0;
  int step_counter = 0;
};

class TriggerIndex {
 public:
  void Build(const std::vector<RuntimeTrigger>& triggers, int tile_width, int tile_height);
  // The first trigger in list order that matches (px, py), or -1.
  int Find(int64_t px, int64_t py) const;

 private:
  const std::vector<RuntimeTrigger>* triggers_ = nullptr;
  int tile_w_ = 0, tile_h_ = 0;
  int64_t half_w_ = 0, half_h_ = 0;
  std::unordered_map<uint64_t, std::vector<int>> cells_;  // each in list order
};

class ZoneIndex {
 public:
  void Build(const std::vector<RuntimeZone>& zones);
  // Every zone containing (px, py) on layer, in list order, into found.
  void Find(int64_t px, int64_t py, int layer, std::vector<int>& found) const;

 private:
  struct Key {
    int64_t cx, cy;
    int layer, level;
    bool operator==(const Key& k) const {
      return cx == k.cx && cy == k.cy && layer == k.layer && level == k.level;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  const std::vector<RuntimeZone>* zones_ = nullptr;
  std::vector<int> levels_;  // the levels that hold zones
  std::unordered_map<Key, std::vector<int>, KeyHash> cells_;
};

// The rules themselves, for one trigger or zone.
bool TriggerMatches(const RuntimeTrigger& t, int64_t px, int64_t py, int tile_width,
                    int tile_height);
bool ZoneContains(const RuntimeZone& z, int64_t px, int64_t py, int layer);

}  // namespace kestal
