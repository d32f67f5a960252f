// Where persons stand, for the obstruction test. Each person's base
// rectangle, as other persons see it, is entered in the cells of a uniform
// grid (one per layer, cells of 64 pixels, kept in a hash table so that only
// occupied cells cost anything); PersonList moves the entry on every change of
// position, layer or base. A person covering many cells goes into a short
// per-layer list instead. Near() gives, in list order, every person whose
// cells meet a rectangle's: a superset of those whose rectangles meet it,
// which the exact rule then decides.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mapengine/Segments.h"

namespace kestal {

using PersonId = uint64_t;  // 0 stands for no person
class Person;

class PersonGrid {
 public:
  struct Entry {
    PersonId id;  // list order
    const Person* person;
    bool operator<(const Entry& e) const { return id < e.id; }
    bool operator==(const Entry& e) const { return id == e.id; }
  };

  // Where one person is entered; kept by the person.
  struct Place {
    bool entered = false;
    bool wide = false;
    int layer = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // cells, inclusive
  };

  // Enters the person with rectangle r on layer, leaving its old place.
  void Enter(Entry person, int layer, const Rect& r, Place& place);
  void Leave(Entry person, Place& place);
  // The persons near r on layer, by handle (which is list order), each once.
  void Near(int layer, const Rect& r, std::vector<Entry>& out) const;

 private:
  struct Key {
    int layer, x, y;
    bool operator==(const Key& k) const { return layer == k.layer && x == k.x && y == k.y; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = uint64_t(uint32_t(k.layer)) * 0x9E3779B97F4A7C15ull;
      h ^= (uint64_t(uint32_t(k.x)) << 32 | uint32_t(k.y)) * 0xC2B2AE3D27D4EB4Full;
      return size_t(h ^ (h >> 29));
    }
  };
  Place Cells(int layer, const Rect& r) const;

  std::unordered_map<Key, std::vector<Entry>, KeyHash> cells_;
  std::unordered_map<int, std::vector<Entry>> wide_;  // by layer
};

}  // namespace kestal
