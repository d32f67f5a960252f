// The person list against a plain list scanned from the front: random
// creations, removals and walks (with persons removed and created from inside
// a walk, as scripts do), after each of which every name finds the same first
// person, the list holds the same names in the same order, and every walk has
// visited exactly the persons a walk over the plain list visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "formats/Spriteset.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/PersonList.h"

namespace kestal {
namespace {

struct Entry {
  PersonId id;
  std::string name;
  bool alive;
};

class PersonListTest : public ::testing::Test {
 protected:
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  PersonList persons{engine};
  std::vector<Entry> plain;  // keeps removed entries until the comparison
  std::mt19937 random{20240611};

  int Pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); }

  void Add() {
    // A spriteset without images needs no video driver.
    const std::string name = "n" + std::to_string(Pick(12));
    Person& p =
        persons.Add(name, name, false, LoadedSpriteset::FromSpriteset(Spriteset()), 0, 0, 0);
    plain.push_back({p.id(), name, true});
  }

  void RemoveAny() {
    std::vector<size_t> alive;
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i].alive) alive.push_back(i);
    if (alive.empty()) return;
    Entry& e = plain[alive[size_t(Pick(int(alive.size())))]];
    persons.Remove(e.id);
    e.alive = false;
  }

  void Walk() {
    std::vector<PersonId> visited, expected;
    size_t next = 0;  // the plain walk, one step behind the real one
    persons.ForEach([&](Person& p) {
      while (next < plain.size() && !plain[next].alive) ++next;
      if (next == plain.size()) {
        ADD_FAILURE() << "the walk visited a person the plain list does not hold";
        return false;
      }
      expected.push_back(plain[next++].id);
      visited.push_back(p.id());
      const int what = Pick(10);
      if (what < 3) RemoveAny();
      if (what >= 7) Add();
      return true;
    });
    for (; next < plain.size(); ++next)
      if (plain[next].alive) expected.push_back(plain[next].id);
    ASSERT_EQ(visited, expected);
  }

  void Compare() {
    std::vector<std::string> names;
    std::map<std::string, PersonId> first;
    for (const Entry& e : plain) {
      if (!e.alive) continue;
      names.push_back(e.name);
      first.emplace(e.name, e.id);
    }
    ASSERT_EQ(persons.Names(), names);
    ASSERT_EQ(persons.Count(), int(names.size()));
    for (int n = 0; n < 12; ++n) {
      const std::string name = "n" + std::to_string(n);
      const Person* found = persons.Find(name);
      const PersonId wanted = first.count(name) ? first[name] : 0;
      ASSERT_EQ(found ? found->id() : 0, wanted) << name;
      if (found) ASSERT_EQ(persons.Find(wanted), found);
    }
    plain.erase(std::remove_if(plain.begin(), plain.end(), [](const Entry& e) { return !e.alive; }),
                plain.end());
  }
};

TEST_F(PersonListTest, MatchesAPlainListThroughRandomChanges) {
  for (int step = 0; step < 10000; ++step) {
    const int what = Pick(20);
    if (what < 10)
      Add();
    else if (what < 19)
      RemoveAny();
    else
      Walk();
    Compare();
  }
}

TEST_F(PersonListTest, RemovedHandlesFindNothingAndAreNeverReused) {
  Add();
  const PersonId first = plain[0].id;
  persons.Remove(first);
  plain[0].alive = false;
  EXPECT_EQ(persons.Find(first), nullptr);
  persons.Remove(first);  // a second removal does nothing
  Add();
  EXPECT_NE(plain[1].id, first);
  Compare();
}

}  // namespace
}  // namespace kestal
