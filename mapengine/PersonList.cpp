/*
 * Keeps the persons in creation order in a vector of slots, and beside it a map by handle, an
 * index by name and a grid of standing rectangles. Adding and removing a person update all four
 * together, so the raw pointers in the maps and the grid are valid as long as the slot owns its
 * person. Writes of position, layer or spriteset end in Enter, which recomputes the standing
 * rectangle and files it in the grid. Removal empties a slot at once, but the slot itself goes
 * only when no walk is running.
 */
#include "mapengine/PersonList.h"

#include <algorithm>

#include "engine/IEngine.h"
#include "graphics/LoadedSpriteset.h"

namespace kestal {

PersonList::~PersonList() {
  for (Slot& slot : slots_)
    if (slot.person) engine_.DestroySpriteset(slot.person->spriteset_);
}

// Walks can nest when the called function starts another one, so only the end of the outermost
// walk may shift slots.
PersonList::Walk::~Walk() {
  if (--persons.walks_ == 0) persons.CloseHoles();
}

Person& PersonList::Add(const std::string& name, const std::string& description,
                        bool destroy_with_map, LoadedSpriteset* spriteset, double x, double y,
                        int layer) {
  // The handle is incremented before use, so the first is 1 and 0 stays free to mean "no leader".
  auto person = std::make_unique<Person>(++last_id_, name, description, destroy_with_map);
  person->UseSpriteset(spriteset, false);
  person->frame_delay_left = person->FrameDelay(0);
  person->x_ = x;
  person->y_ = y;
  person->layer_ = layer;
  Person& added = *person;
  slots_.push_back({added.id(), std::move(person)});
  by_id_[added.id()] = &added;
  Named& named = by_name_[added.name()];
  named.persons.push_back(&added);
  // For a second person of the same name this sets front to the same first person again; only a
  // new name gets a new front.
  named.front = named.persons[named.first];
  Enter(added);
  return added;
}

void PersonList::Remove(PersonId id) {
  auto found = by_id_.find(id);
  if (found == by_id_.end()) return;
  Person* person = found->second;
  by_id_.erase(found);
  // Unname reads the person's name and the grid needs its stored place, so both must run before
  // the slot frees the person.
  Unname(person);
  grid_.Leave({id, person}, person->grid_place_);

  engine_.DestroySpriteset(person->spriteset_);
  // Handles grow with list order, so the slot is found by binary search.
  auto slot = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, PersonId wanted) { return s.id < wanted; });
  slot->person.reset();
  ++holes_;
  if (walks_ == 0) CloseHoles();
}

// The person must still be in the index, since the lookup is not checked. With four persons of one
// name removed front to back, first becomes 1, then 2 (4 > 4 fails), then 3, where 6 > 4 drops
// three pointers and resets first to 0.
void PersonList::Unname(Person* person) {
  auto found = by_name_.find(person->name());
  Named& named = found->second;
  std::vector<Person*>& list = named.persons;
  if (list[named.first] != person) {
    list.erase(std::find(list.begin() + long(named.first), list.end(), person));
  } else if (++named.first * 2 > list.size()) {
    // The removed ones go once they are half of the list.
    list.erase(list.begin(), list.begin() + long(named.first));
    named.first = 0;
  }
  // An emptied name loses its entry, so Find by name returns null and never reads a stale front.
  if (named.first == list.size())
    by_name_.erase(found);
  else
    named.front = list[named.first];
}

// Closing holes costs the list's length, so it waits until they are a good
// share of it: removing every person one by one stays linear.
void PersonList::CloseHoles() {
  // With 100 slots, 24 holes are left alone (96 < 100) and the 25th triggers the sweep.
  if (holes_ == 0 || holes_ * 4 < slots_.size()) return;
  slots_.erase(
      std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.person; }),
      slots_.end());
  holes_ = 0;
}

Person* PersonList::Find(const std::string& name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second.front;
}

Person* PersonList::Find(PersonId id) const {
  auto found = by_id_.find(id);
  return found == by_id_.end() ? nullptr : found->second;
}

std::vector<std::string> PersonList::Names() const {
  std::vector<std::string> names;
  names.reserve(by_id_.size());
  for (const Slot& slot : slots_)
    if (slot.person) names.push_back(slot.person->name());
  return names;
}

void PersonList::Place(Person& person, double x, double y) {
  person.x_ = x;
  person.y_ = y;
  Enter(person);
}

void PersonList::SetLayer(Person& person, int layer) {
  person.layer_ = layer;
  Enter(person);
}

void PersonList::Move(Person& person, double x, double y, int layer) {
  person.x_ = x;
  person.y_ = y;
  person.layer_ = layer;
  Enter(person);
}

void PersonList::SetSpriteset(Person& person, LoadedSpriteset* spriteset) {
  engine_.DestroySpriteset(person.spriteset_);
  person.UseSpriteset(spriteset, true);
  Enter(person);
}

void PersonList::SetLeader(Person& follower, Person* leader) {
  // Handle 0 and the handle of a removed leader both find nobody, so there is then no old link to
  // undo.
  if (Person* old = Find(follower.leader)) {
    std::vector<PersonId>& list = old->followers;
    list.erase(std::remove(list.begin(), list.end(), follower.id()), list.end());
  }
  follower.leader = leader ? leader->id() : 0;
  if (!leader) return;
  std::vector<PersonId>& list = leader->followers;
  // Followers stay in ascending handle order, which is list order: adding 3 to {2, 5} gives {2, 3,
  // 5}.
  list.insert(std::upper_bound(list.begin(), list.end(), follower.id()), follower.id());
}

}  // namespace kestal
