// Creating and destroying persons, with their OnCreate and OnDestroy
// scripts, and the camera's attachment to a person.
//
// Every step that runs a script finds its person again by handle afterwards:
// a script may destroy any person (its own included), create more, or change
// the map. A person whose OnDestroy is running is already on its way out, so
// destroying it again from there does nothing; it is removed by identity once
// the script returns, whatever happened to the list meanwhile.
#include <algorithm>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "graphics/BlitGeometry.h"
#include "mapengine/MapEngine.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

const char* const kCompileFailures[kNumPersonScripts] = {
    "Could not compile OnCreate script\nPerson:", "Could not compile OnDestroy script\nPerson:",
    "Could not compile OnActivate (touch) script\nPerson:",
    "Could not compile OnActivate (talk) script\nPerson:",
    "Could not compile OnGenerateCommands script\nPerson:"};

std::string SpritesetFailure(IFileSystem& fs, const std::string& file,
                             const std::string& description) {
  return "Could not load spriteset: '" + file + "'\nPerson: " + description + "\n" +
         DescribeSearch(fs, "spritesets/", file);
}

}  // namespace

Person* MapEngine::NeedPerson(const std::string& name) {
  Person* person = persons_.Find(name);
  if (!person) Fail("Person '" + name + "' doesn't exist");
  return person;
}

bool MapEngine::CreatePerson(const std::string& name, const std::string& spriteset,
                             bool destroy_with_map) {
  const std::string description = "name=[" + name + "]";
  LoadedSpriteset* loaded = engine_.LoadSpriteset(spriteset);
  if (!loaded) return Fail(SpritesetFailure(fs_, spriteset, description));
  const Map& model = map_->model();
  Person& person = running_ ? persons_.Add(name, description, destroy_with_map, loaded,
                                           model.start_x, model.start_y, model.start_layer)
                            : persons_.Add(name, description, destroy_with_map, loaded, 0, 0, 0);
  return RunDefaultOnCreate(person.id(), description);
}

bool MapEngine::RunDefaultOnCreate(PersonId id, const std::string& description) {
  CompiledScript* script = default_person_scripts_[SCRIPT_ON_CREATE];
  Person* person = persons_.Find(id);
  if (!script || !person || engine_.IsScriptBeingUsed(script)) return true;
  CurrentPersonScope scope(*this, person->name());
  std::string error;
  if (RunScript(script, error)) return true;
  return Fail("Could not execute default OnCreate script\nPerson:" + description + "\n" + error);
}

// Every person already there goes to the new map's start.
void MapEngine::PlacePersonsAtStart() {
  const Map& model = map_->model();
  persons_.ForEach([&](Person& person) {
    persons_.Place(person, model.start_x, model.start_y);
    persons_.SetLayer(person, model.start_layer);
    person.on_trigger = false;  // its trigger was the old map's
    person.last_trigger = -1;
    return true;
  });
}

// In entity order. Each entity is copied first: a script run for one person
// may open another map, whose own persons then stand; this map's stop there.
bool MapEngine::CreateMapPersons() {
  const unsigned opened = map_opened_;
  for (size_t i = 0; i < map_->model().entities.size(); ++i) {
    const MapEntity entity = map_->model().entities[i];
    if (entity.kind != MapEntity::kPerson) continue;
    if (!CreateMapPerson(entity)) return false;
    if (opened != map_opened_) return true;
  }
  return true;
}

bool MapEngine::CreateMapPerson(const MapEntity& entity) {
  const int tw = std::max(1, map_->tileset().tileWidth());
  const int th = std::max(1, map_->tileset().tileHeight());
  const std::string description = "name=[" + entity.name + "], x=[" +
                                  std::to_string(entity.x / tw) + "], y=[" +
                                  std::to_string(entity.y / th) + "]";
  LoadedSpriteset* loaded = engine_.LoadSpriteset(entity.spriteset);
  if (!loaded) return Fail(SpritesetFailure(fs_, entity.spriteset, description));
  CompiledScript* scripts[kNumPersonScripts] = {};
  for (int k = 0; k < kNumPersonScripts; ++k) {
    if (entity.scripts[k].empty()) continue;
    std::string error;
    scripts[k] = engine_.CompileScript(entity.scripts[k], error);
    if (scripts[k]) continue;
    for (CompiledScript*& script : scripts) Destroy(script);
    engine_.DestroySpriteset(loaded);
    return Fail(kCompileFailures[k] + description + "\n" + error);
  }
  Person& person =
      persons_.Add(entity.name, description, true, loaded, entity.x, entity.y, entity.layer);
  std::copy(std::begin(scripts), std::end(scripts), person.scripts);
  const PersonId id = person.id();

  CurrentPersonScope scope(*this, entity.name);
  if (!RunDefaultOnCreate(id, description)) {
    RemovePerson(id);
    return false;
  }
  Person* created = persons_.Find(id);
  CompiledScript* on_create = created ? created->scripts[SCRIPT_ON_CREATE] : nullptr;
  if (!on_create) return true;  // none, or the default script destroyed the person
  std::string error;
  if (RunScript(on_create, error)) return true;
  RemovePerson(id);
  return Fail("Could not execute OnCreate script\nPerson:" + description + "\n" + error);
}

bool MapEngine::DestroyPerson(const std::string& name) {
  Person* person = NeedPerson(name);
  if (!person) return false;
  return person->being_destroyed || DestroyNow(*person);
}

// When OnDestroy fails its person is removed all the same: its links are
// gone already, and the list must not keep a person half taken apart.
bool MapEngine::DestroyNow(Person& person) {
  Unlink(person);
  person.being_destroyed = true;
  const PersonId id = person.id();
  const std::string name = person.name(), description = person.description();
  CompiledScript* on_destroy = person.scripts[SCRIPT_ON_DESTROY];
  bool ok = true;
  std::string error;
  if (on_destroy) {
    CurrentPersonScope scope(*this, name);
    ok = RunScript(on_destroy, error);
  }
  RemovePerson(id);  // the script may have linked it again
  if (!ok) return Fail("Could not execute OnDestroy script\nPerson:" + description + "\n" + error);
  return true;
}

// Persons created while the map closes are not the closing map's.
bool MapEngine::DestroyMapPersons() {
  return persons_.ForEach(
      [&](Person& person) {
        return !person.destroy_with_map || person.being_destroyed || DestroyNow(person);
      },
      persons_.End());
}

void MapEngine::Unlink(Person& person) {
  if (camera_.person == person.id()) camera_.person = 0;
  LeaveInput(person);
  const std::vector<PersonId> followers = person.followers;
  for (PersonId id : followers)
    if (Person* follower = persons_.Find(id)) {
      persons_.SetLeader(*follower, nullptr);
      follower->trail.Clear();
    }
  persons_.SetLeader(person, nullptr);
}

void MapEngine::RemovePerson(PersonId id) {
  if (Person* person = persons_.Find(id)) Unlink(*person);
  persons_.Remove(id);
}

// --- The camera's person ---

bool MapEngine::AttachCamera(const std::string& name) {
  Person* person = NeedPerson(name);
  if (!person) return false;
  camera_.person = person->id();
  return true;
}

bool MapEngine::GetCameraPerson(std::string& name) {
  Person* person = persons_.Find(camera_.person);
  if (!person) return Fail("Camera not attached!");
  name = person->name();
  return true;
}

void MapEngine::FollowCamera() {
  const Person* person = persons_.Find(camera_.person);
  if (!person) return;
  camera_.x = ToCoordinate(person->x());
  camera_.y = ToCoordinate(person->y());
  camera_.layer = person->layer();
}

}  // namespace kestal
