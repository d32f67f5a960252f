// Person data: the free key/value entries scripts store on a person, read
// back together with entries the engine computes from the person itself
// (num_frames, num_directions, width, height, leader, destroy_with_map),
// which follow the stored ones or take the place of a stored entry of the
// same name. Storing replaces the whole list; an entry destroy_with_map also
// sets the person's flag (its number truncated equal to 1), the other
// computed names are kept like any key and change nothing.
#include <algorithm>
#include <climits>

#include "formats/Spriteset.h"
#include "mapengine/MapEngine.h"
#include "mapengine/Numbers.h"

namespace kestal {
namespace {

PersonDataEntry Number(const char* name, double value, PersonDataEntry::Kind kind) {
  PersonDataEntry entry;
  entry.name = name;
  entry.number = value;
  entry.kind = kind;
  return entry;
}

// Sets the entry of that name, or appends it.
void Put(std::vector<PersonDataEntry>& data, PersonDataEntry entry) {
  auto found = std::find_if(data.begin(), data.end(),
                            [&](const PersonDataEntry& e) { return e.name == entry.name; });
  if (found == data.end())
    data.push_back(std::move(entry));
  else
    *found = std::move(entry);
}

std::vector<PersonDataEntry> DataOf(const Person& p, const Persons& persons) {
  std::vector<PersonDataEntry> data = p.data;
  const Person* leader = persons.Find(p.leader);
  PersonDataEntry leader_name;
  leader_name.name = "leader";
  leader_name.text = leader ? leader->name() : std::string();
  Put(data, Number("num_frames", p.FrameCount(), PersonDataEntry::kInteger));
  Put(data, Number("num_directions", p.model().numDirections(), PersonDataEntry::kInteger));
  Put(data, Number("width", p.width, PersonDataEntry::kInteger));
  Put(data, Number("height", p.height, PersonDataEntry::kInteger));
  Put(data, std::move(leader_name));
  Put(data, Number("destroy_with_map", p.destroy_with_map ? 1 : 0, PersonDataEntry::kBoolean));
  return data;
}

void Store(Person& p, std::vector<PersonDataEntry> data) {
  for (const PersonDataEntry& entry : data)
    if (entry.name == "destroy_with_map")
      p.destroy_with_map = SaturateTrunc(entry.number, INT_MIN, INT_MAX) == 1;
  p.data = std::move(data);
}

}  // namespace

bool MapEngine::GetPersonData(const std::string& name, std::vector<PersonDataEntry>& data) {
  return WithPerson(name, [&](Person& p) { data = DataOf(p, persons_); });
}

bool MapEngine::SetPersonData(const std::string& name, std::vector<PersonDataEntry> data) {
  return WithPerson(name, [&](Person& p) { Store(p, std::move(data)); });
}

bool MapEngine::GetPersonValue(const std::string& name, const std::string& key,
                               PersonDataEntry& value) {
  return WithPerson(name, [&](Person& p) {
    const std::vector<PersonDataEntry> data = DataOf(p, persons_);
    auto found = std::find_if(data.begin(), data.end(),
                              [&](const PersonDataEntry& e) { return e.name == key; });
    value = found != data.end() ? *found : PersonDataEntry{key, "", 0, PersonDataEntry::kString};
  });
}

bool MapEngine::SetPersonValue(const std::string& name, PersonDataEntry value) {
  return WithPerson(name, [&](Person& p) {
    std::vector<PersonDataEntry> data = DataOf(p, persons_);
    Put(data, std::move(value));
    Store(p, std::move(data));
  });
}

}  // namespace kestal
