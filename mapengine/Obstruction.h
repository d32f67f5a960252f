// Obstruction: whether a person p may stand at the integer point (x, y).
//
// Three things obstruct p on its layer L, tested in this order:
//  1. L's own segments (from the map file): the base rectangle placed at
//     (x, y) obstructs when one of its four edges touches a segment, ends
//     included; a segment lying wholly inside does not count. The base is
//     placed by its centre, except that an axis of zero size is offset by 1.
//     This holds even when p ignores tiles.
//  2. Unless p ignores tiles: the segments of the tiles under the base, as
//     the tile animation shows them now, each in its tile's coordinates. The
//     first tile hit, row by row from the top, is the one reported.
//  3. Unless p ignores persons: the first other person q in list order on L
//     whose standing rectangle has a corner inside p's rectangle, or p's has
//     a corner inside q's (edges included; two rectangles crossing like a
//     plus sign do not obstruct). Persons that follow p, directly or through
//     a chain, and those named on p's ignore list are passed over.
// A layer outside the map has no segments, no tiles and no persons, so a
// person on one is never obstructed and never obstructs; a cell value that
// names no tile has no segments. Nothing obstructs at the map's edges.
//
// Segments never move while a map is open, so each layer's are put in a
// SegmentGrid when it opens; persons move, and PersonList keeps their
// rectangles in a PersonGrid. Both only narrow the candidates: the exact
// rule decides, in list order, so the answers are the plain scan's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "formats/Map.h"
#include "mapengine/PersonGrid.h"
#include "mapengine/SegmentGrid.h"

namespace kestal {

class Person;
class PersonList;

class Obstruction {
 public:
  // What a cell holding tile shows now; -1 when the value names no tile.
  using ShownTile = std::function<int(int tile)>;

  // Reads map (the map most recently opened, kept by the caller) and persons.
  Obstruction(const Map& map, ShownTile shown, const PersonList& persons);

  // Puts every layer's segments in its grid; when a map has opened.
  void Index();

  // The full test; by (when given) receives the obstructing person, or null
  // when nothing or something other than a person obstructs.
  bool IsObstructed(const Person& p, int64_t x, int64_t y, const Person** by = nullptr) const;
  // The tile test alone: the first obstructing tile as shown, or -1.
  int ObstructingTile(const Person& p, int64_t x, int64_t y) const;
  // The person test alone: the first obstructing person, or null.
  const Person* ObstructingPerson(const Person& p, int64_t x, int64_t y) const;

 private:
  bool OnLayer(const Person& p) const;
  bool TouchesLayer(const Person& p, int64_t x, int64_t y) const;
  int TileTest(const Person& p, int64_t x, int64_t y) const;
  const Person* PersonTest(const Person& p, int64_t x, int64_t y) const;

  const Map& map_;
  ShownTile shown_;
  const PersonList& persons_;
  std::vector<SegmentGrid> layers_;  // layers appended later have no segments
  mutable std::vector<PersonGrid::Entry> near_;
};

// Whether q follows p, directly or through a chain of leaders.
bool Follows(const PersonList& persons, const Person& q, const Person& p);

}  // namespace kestal
