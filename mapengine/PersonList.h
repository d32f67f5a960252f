// The ordered list of persons, with their handles and the name index.
//
// List order is creation order: persons are only ever appended and removed,
// so a person's place in the list never changes relative to the others, and
// handles (given out in increasing order) compare like list positions.
//
// Every write of a position, layer or spriteset goes through here, so the
// grid of standing rectangles that the obstruction test reads stays in step.
//
// Removal leaves a hole that is closed later, never while a walk over the list
// is under way: a walk therefore goes on with the person that followed a
// removed one, skips persons removed meanwhile and reaches persons appended
// meanwhile, whatever the scripts it runs do to the list. Names need not be
// unique; a name finds the first live person of that name, through an index
// kept on every append and removal, so a lookup costs the same with 20 or
// 20,000 persons.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mapengine/Person.h"

namespace kestal {

class IEngine;

class PersonList {
 public:
  explicit PersonList(IEngine& engine) : engine_(engine) {}
  ~PersonList();  // releases every person without running scripts
  PersonList(const PersonList&) = delete;
  PersonList& operator=(const PersonList&) = delete;

  // Appends a person at (x, y) on layer that takes over one use of
  // spriteset, with its first direction, frame 0 and that frame's delay.
  Person& Add(const std::string& name, const std::string& description, bool destroy_with_map,
              LoadedSpriteset* spriteset, double x, double y, int layer);
  // Takes the person out of the list and gives back its spriteset and
  // scripts through the engine. Nothing for a person that is gone.
  void Remove(PersonId id);

  Person* Find(const std::string& name) const;  // the first of that name
  Person* Find(PersonId id) const;
  int Count() const { return int(by_id_.size()); }
  std::vector<std::string> Names() const;  // in list order

  // Calls f(person) for every person in list order, stopping when f returns
  // false (the result is then false). The walk survives anything f does to
  // the list, as the banner says; persons appended after the end given are
  // left out (npos: walk to the end as it moves).
  static constexpr size_t npos = size_t(-1);
  template <class F>
  bool ForEach(F f, size_t end = npos);
  size_t End() const { return slots_.size(); }

  // The writes that structures following positions must see.
  void Place(Person& person, double x, double y);
  void SetLayer(Person& person, int layer);
  void Move(Person& person, double x, double y, int layer);  // both at once
  // Gives back the old spriteset's use and takes over one of the new one;
  // the direction stays when the new spriteset has it.
  void SetSpriteset(Person& person, LoadedSpriteset* spriteset);
  // Makes follower follow leader (null: follow nobody), keeping both sides of
  // the link in step.
  void SetLeader(Person& follower, Person* leader);

  // The persons on layer whose standing rectangles may meet r, in list
  // order (PersonGrid::Near).
  void Near(int layer, const Rect& r, std::vector<PersonGrid::Entry>& out) const {
    grid_.Near(layer, r, out);
  }

 private:
  struct Walk {
    explicit Walk(PersonList& p) : persons(p) { ++persons.walks_; }
    ~Walk();
    PersonList& persons;
  };
  void CloseHoles();
  void Unname(Person* person);  // out of the name index
  void Enter(Person& person) {
    person.standing_ = person.StandingNow();
    grid_.Enter({person.id(), &person}, person.layer_, person.standing_, person.grid_place_);
  }

  struct Slot {
    PersonId id;  // kept in a hole, so slots stay sorted by handle
    std::unique_ptr<Person> person;
  };

  IEngine& engine_;
  PersonId last_id_ = 0;
  std::vector<Slot> slots_;  // list order; no person where one was removed
  size_t holes_ = 0;
  int walks_ = 0;  // walks under way; holes are closed when none is
  std::unordered_map<PersonId, Person*> by_id_;
  // The persons of one name in list order; those before first are gone. The
  // first of a name is removed first almost always, so that costs a step;
  // front is persons[first], kept at hand for lookups.
  struct Named {
    Person* front = nullptr;
    std::vector<Person*> persons;
    size_t first = 0;
  };
  std::unordered_map<std::string, Named> by_name_;
  PersonGrid grid_;
};

template <class F>
bool PersonList::ForEach(F f, size_t end) {
  Walk walk(*this);
  for (size_t i = 0; i < slots_.size() && i < end; ++i) {
    Person* person = slots_[i].person.get();
    if (person && !f(*person)) return false;
  }
  return true;
}

}  // namespace kestal
