// The script-facing person properties with their rules: positions read as
// integers truncate toward zero (saturating far outside the int range, and 0
// for a position that is not a number), frames wrap into the current
// direction, drawing sizes stay at least 1; person data with its computed
// entries; the obstruction settings and queries.
#include <algorithm>
#include <climits>

#include "engine/IEngine.h"
#include "formats/Spriteset.h"
#include "graphics/LoadedSpriteset.h"
#include "mapengine/MapContext.h"
#include "mapengine/Numbers.h"
#include "mapengine/Persons.h"

namespace kestal {
namespace {
// Handles start at 1, so 0 means nobody is followed. The setters for position, layer, direction,
// frame and speed use this test to leave a follower untouched.
bool Following(const Person& person) { return person.leader != 0; }

PersonDataEntry Number(const char* name, double value, PersonDataEntry::Kind kind) {
  PersonDataEntry entry;
  entry.name = name;
  entry.number = value;
  entry.kind = kind;
  return entry;
}

// Sets the entry of that name, or appends it.
void Put(std::vector<PersonDataEntry>& data, PersonDataEntry entry) {
  // A replaced entry keeps its place in the list, and a new one goes to the end. If the data holds
  // a name twice, only the first is replaced.
  auto found = std::find_if(data.begin(), data.end(),
                            [&](const PersonDataEntry& e) { return e.name == entry.name; });
  if (found == data.end())
    data.push_back(std::move(entry));
  else
    *found = std::move(entry);
}

// Starts from a copy of the stored data and lays the computed entries over it, so a stored entry
// called "width" or "leader" is hidden by the person's current state. Every reader of person data
// goes through here.
std::vector<PersonDataEntry> DataOf(const Person& p, const PersonList& persons) {
  std::vector<PersonDataEntry> data = p.data;
  // Without a leader, or with one that has been removed, the lookup gives null and the "leader"
  // entry has an empty text.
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

// The only computed entry that is written back to the person is "destroy_with_map"; the others are
// merely kept in the data and replaced on the next read by DataOf. Without that entry the flag
// stays as it was.
void Store(Person& p, std::vector<PersonDataEntry> data) {
  for (const PersonDataEntry& entry : data)
    if (entry.name == "destroy_with_map")
      p.destroy_with_map = SaturateTrunc(entry.number, INT_MIN, INT_MAX) == 1;
  p.data = std::move(data);
}

}  // namespace

// Unlike the failure path of Need and WithPerson, the message for an unknown name is built here.
// The function f is not called in that case, so a getter's output argument keeps its old value.
template <class F>
bool Persons::WithFoundPerson(const std::string& name, F f) {
  Person* person = list_.Find(name);
  if (!person) return context_.FailWithMessage("Could not find person '" + name + "'");
  f(*person);
  return true;
}

bool Persons::GetPersonX(const std::string& name, int& x) {
  return WithPerson(name, [&](Person& p) { x = p.WholeX(); });
}

bool Persons::GetPersonY(const std::string& name, int& y) {
  return WithPerson(name, [&](Person& p) { y = p.WholeY(); });
}

bool Persons::SetPersonX(const std::string& name, int x) {
  return WithPerson(name, [&](Person& p) {
    // The other axis is passed on as the exact floating-point value, so setting x does not cut off
    // a fraction in y.
    if (!Following(p)) list_.Place(p, x, p.y());
  });
}

bool Persons::SetPersonY(const std::string& name, int y) {
  return WithPerson(name, [&](Person& p) {
    if (!Following(p)) list_.Place(p, p.x(), y);
  });
}

bool Persons::SetPersonXYFloat(const std::string& name, double x, double y) {
  return WithPerson(name, [&](Person& p) {
    // Both axes go into one call, so the grid files the person once and never at a half-updated
    // position.
    if (!Following(p)) list_.Place(p, x, y);
  });
}

bool Persons::GetPersonXFloat(const std::string& name, double& x) {
  return WithPerson(name, [&](Person& p) { x = p.x(); });
}

bool Persons::GetPersonYFloat(const std::string& name, double& y) {
  return WithPerson(name, [&](Person& p) { y = p.y(); });
}

bool Persons::GetPersonLayer(const std::string& name, int& layer) {
  return WithPerson(name, [&](Person& p) { layer = p.layer(); });
}

// The layer is checked against the open map even for a follower.
bool Persons::SetPersonLayer(const std::string& name, int layer) {
  // The name is looked up first, so an unknown person is reported before the layer number is
  // looked at.
  Person* p = Need(name);
  if (!p || !context_.NeedLayer("SetPersonLayer", layer)) return false;
  if (!Following(*p)) list_.SetLayer(*p, layer);
  return true;
}

bool Persons::GetPersonDirection(const std::string& name, std::string& direction) {
  return WithPerson(name, [&](Person& p) { direction = p.direction(); });
}

bool Persons::SetPersonDirection(const std::string& name, const std::string& direction) {
  Person* p = Need(name);
  if (!p) return false;
  // A follower returns success before the direction is checked, so even an unknown direction name
  // does not fail for it. SetPersonLayer does it the other way round and checks its argument
  // first.
  if (Following(*p)) return true;
  if (p->model().directionIndex(direction) < 0)
    return context_.Fail("Person '" + name + "' direction '" + direction + "' doesn't exist");
  p->SetDirection(direction);
  // The new direction may have fewer frames than the old one, so the current frame has to be
  // wrapped again. This must come after SetDirection, because wrapping goes by the current
  // direction.
  p->frame = p->Wrapped(p->frame);
  return true;
}

bool Persons::GetPersonFrame(const std::string& name, int& frame) {
  return WithPerson(name, [&](Person& p) { frame = p.frame; });
}

bool Persons::SetPersonFrame(const std::string& name, int frame) {
  return WithPerson(name, [&](Person& p) {
    // A negative frame becomes 0 and is not counted back from the end; other frames wrap, so with
    // 4 frames in the direction, 5 becomes 1.
    if (!Following(p)) p.frame = frame < 0 ? 0 : p.Wrapped(frame);
  });
}

bool Persons::GetPersonFrameRevert(const std::string& name, int& frames) {
  return WithPerson(name, [&](Person& p) { frames = p.frame_revert; });
}

// Not blocked for followers, unlike the frame itself; the same goes for scale, angle, mask and
// visibility below.
bool Persons::SetPersonFrameRevert(const std::string& name, int frames) {
  return WithPerson(name, [&](Person& p) { p.frame_revert = frames; });
}

bool Persons::SetPersonSpeedXY(const std::string& name, double x, double y) {
  return WithPerson(name, [&](Person& p) {
    if (Following(p)) return;
    p.speed_x = x;
    p.speed_y = y;
  });
}

bool Persons::GetPersonSpeedX(const std::string& name, double& x) {
  return WithPerson(name, [&](Person& p) { x = p.speed_x; });
}

bool Persons::GetPersonSpeedY(const std::string& name, double& y) {
  return WithPerson(name, [&](Person& p) { y = p.speed_y; });
}

bool Persons::SetPersonScaleFactor(const std::string& name, double sx, double sy) {
  return WithPerson(name, [&](Person& p) { p.Scale(sx, sy); });
}

bool Persons::SetPersonScaleAbsolute(const std::string& name, int width, int height) {
  return WithPerson(name, [&](Person& p) { p.ScaleTo(width, height); });
}

bool Persons::GetPersonSpriteset(const std::string& name, LoadedSpriteset*& spriteset) {
  // The caller gets the spriteset through the engine's ShareSpriteset, not as the bare pointer
  // that the person holds.
  return WithFoundPerson(
      name, [&](Person& p) { spriteset = context_.engine.ShareSpriteset(p.spriteset()); });
}

bool Persons::SetPersonSpriteset(const std::string& name, const Spriteset& spriteset) {
  // The loaded spriteset is built inside the function passed on, so nothing is created for an
  // unknown person. The list then takes over its use, gives back the old one and refiles the
  // person in the grid, which a direct write to the person would skip.
  return WithFoundPerson(
      name, [&](Person& p) { list_.SetSpriteset(p, LoadedSpriteset::FromSpriteset(spriteset)); });
}

bool Persons::GetPersonBase(const std::string& name, BaseRect& base) {
  return WithFoundPerson(name, [&](Person& p) { base = p.base(); });
}

bool Persons::GetPersonAngle(const std::string& name, double& angle) {
  return WithFoundPerson(name, [&](Person& p) { angle = p.angle; });
}

bool Persons::SetPersonAngle(const std::string& name, double angle) {
  // The angle is stored as given. The renderer leaves the person out while it is infinite or not a
  // number.
  return WithFoundPerson(name, [&](Person& p) { p.angle = angle; });
}

bool Persons::GetPersonMask(const std::string& name, RGBA& mask) {
  return WithPerson(name, [&](Person& p) { mask = p.mask; });
}

bool Persons::SetPersonMask(const std::string& name, RGBA mask) {
  // A mask of alpha 0 makes the renderer skip the person in both the flat and the projective
  // drawing, although the latter otherwise ignores masks.
  return WithPerson(name, [&](Person& p) { p.mask = mask; });
}

bool Persons::IsPersonVisible(const std::string& name, bool& visible) {
  return WithPerson(name, [&](Person& p) { visible = p.visible; });
}

bool Persons::SetPersonVisible(const std::string& name, bool visible) {
  // Takes effect when the renderer next collects the persons, since that is where hidden ones are
  // left out.
  return WithPerson(name, [&](Person& p) { p.visible = visible; });
}

// --- Data ---

bool Persons::GetPersonData(const std::string& name, std::vector<PersonDataEntry>& data) {
  return WithPerson(name, [&](Person& p) { data = DataOf(p, list_); });
}

bool Persons::SetPersonData(const std::string& name, std::vector<PersonDataEntry> data) {
  // Replaces the stored data whole: entries missing from the new list are gone, except that the
  // computed ones reappear on the next read.
  return WithPerson(name, [&](Person& p) { Store(p, std::move(data)); });
}

bool Persons::GetPersonValue(const std::string& name, const std::string& key,
                             PersonDataEntry& value) {
  // The computed entries are searched too, so keys such as "num_frames" work without ever having
  // been set.
  return WithPerson(name, [&](Person& p) {
    const std::vector<PersonDataEntry> data = DataOf(p, list_);
    auto found = std::find_if(data.begin(), data.end(),
                              [&](const PersonDataEntry& e) { return e.name == key; });
    // An unknown key is no error: it gives a string entry under that key with empty text and
    // number 0.
    value = found != data.end() ? *found : PersonDataEntry{key, "", 0, PersonDataEntry::kString};
  });
}

bool Persons::SetPersonValue(const std::string& name, PersonDataEntry value) {
  // Works on the full set, so Store also receives the current "destroy_with_map" and leaves the
  // flag unchanged unless that is the key being set. Setting "width" this way has no lasting
  // effect, because DataOf puts the real width back on the next read.
  return WithPerson(name, [&](Person& p) {
    std::vector<PersonDataEntry> data = DataOf(p, list_);
    Put(data, std::move(value));
    Store(p, std::move(data));
  });
}

// --- Obstruction ---

bool Persons::IgnorePersonObstructions(const std::string& name, bool ignore) {
  return WithPerson(name, [&](Person& p) { p.ignore_person_obstructions = ignore; });
}

bool Persons::IsIgnoringPersonObstructions(const std::string& name, bool& ignoring) {
  return WithPerson(name, [&](Person& p) { ignoring = p.ignore_person_obstructions; });
}

bool Persons::IgnoreTileObstructions(const std::string& name, bool ignore) {
  return WithPerson(name, [&](Person& p) { p.ignore_tile_obstructions = ignore; });
}

bool Persons::IsIgnoringTileObstructions(const std::string& name, bool& ignoring) {
  return WithPerson(name, [&](Person& p) { ignoring = p.ignore_tile_obstructions; });
}

bool Persons::GetPersonIgnoreList(const std::string& name, std::vector<std::string>& names) {
  return WithPerson(name, [&](Person& p) { names = p.ignore_list; });
}

bool Persons::SetPersonIgnoreList(const std::string& name, std::vector<std::string> names) {
  // The list holds names, not handles, and replaces the earlier one whole. No name is looked up
  // here, so it may hold names that no person has at the moment.
  return WithPerson(name, [&](Person& p) { p.ignore_list = std::move(names); });
}

bool Persons::GetObstructingTile(const std::string& name, int x, int y, int& tile) {
  return WithPerson(name, [&](Person& p) { tile = obstruction_.ObstructingTile(p, x, y); });
}

bool Persons::GetObstructingPerson(const std::string& name, int x, int y,
                                   std::string& obstructing) {
  return WithPerson(name, [&](Person& p) {
    // No obstructing person is reported as an empty name.
    const Person* q = obstruction_.ObstructingPerson(p, x, y);
    obstructing = q ? q->name() : std::string();
  });
}

bool Persons::IsPersonObstructed(const std::string& name, int x, int y, bool& obstructed) {
  return WithPerson(name, [&](Person& p) { obstructed = obstruction_.IsObstructed(p, x, y); });
}

}  // namespace kestal
