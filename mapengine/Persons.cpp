// Creating and destroying persons with their OnCreate and OnDestroy scripts,
// the map's own persons, and the person scripts with the current person.
//
// A person whose OnDestroy is running is already on its way out, so
// destroying it again from there does nothing; it is removed by identity
// once the script returns, whatever happened to the list meanwhile.
#include "mapengine/Persons.h"

#include <algorithm>

#include "engine/IEngine.h"
#include "files/Directory.h"
#include "mapengine/Camera.h"
#include "mapengine/MapContext.h"
#include "mapengine/MapInput.h"
#include "mapengine/RuntimeMap.h"

namespace kestal {
namespace {

// The names scripts see in the messages of running person scripts. A map
// file's person that does not compile names its generator differently.
const char* const kScriptNames[kNumPersonScripts] = {"OnCreate", "OnDestroy", "OnActivate (touch)",
                                                     "OnActivate (talk)", "OnCommandGenerator"};

std::string CompileFailure(int which) {
  const char* name = which == SCRIPT_COMMAND_GENERATOR ? "OnGenerateCommands" : kScriptNames[which];
  return std::string("Could not compile ") + name + " script\nPerson:";
}

bool IsPersonScript(int which) { return which >= 0 && which < kNumPersonScripts; }

std::string SpritesetFailure(IFileSystem& fs, const std::string& file,
                             const std::string& description) {
  return "Could not load spriteset: '" + file + "'\nPerson: " + description + "\n" +
         DescribeSearch(fs, "spritesets/", file);
}

}  // namespace

Persons::Persons(MapContext& context, Camera& camera, MapInput& input, ZonesAndTriggers& zones)
    : context_(context),
      camera_(camera),
      input_(input),
      zones_(zones),
      list_(context.engine),
      obstruction_(
          context.map().model(),
          [&map = context.map()](int tile) { return map.DisplayedTile(tile); }, list_) {}

Person* Persons::Need(const std::string& name) {
  Person* person = list_.Find(name);
  if (!person) context_.Fail("Person '" + name + "' doesn't exist");
  return person;
}

bool Persons::CreatePerson(const std::string& name, const std::string& spriteset,
                           bool destroy_with_map) {
  const std::string description = "name=[" + name + "]";
  LoadedSpriteset* loaded = context_.engine.LoadSpriteset(spriteset);
  if (!loaded) return context_.Fail(SpritesetFailure(context_.fs, spriteset, description));
  const Map& model = context_.map().model();
  Person& person = context_.running
                       ? list_.Add(name, description, destroy_with_map, loaded, model.start_x,
                                   model.start_y, model.start_layer)
                       : list_.Add(name, description, destroy_with_map, loaded, 0, 0, 0);
  return RunDefaultOnCreate(person.id(), description);
}

// The default OnCreate script, when set and not running already.
bool Persons::RunDefaultOnCreate(PersonId id, const std::string& description) {
  const ScriptSlot& script = default_scripts_[SCRIPT_ON_CREATE];
  Person* person = list_.Find(id);
  if (!script || !person || script.Running()) return true;
  return context_.scripts.Run(
      script.get(), "Could not execute default OnCreate script\nPerson:" + description + "\n",
      Pacing::kKeep, PersonScript(person->name()));
}

// Every person already there goes to the new map's start, its trigger mark
// (the old map's) cleared.
void Persons::EnterMap() {
  obstruction_.Index();
  const Map& model = context_.map().model();
  list_.ForEach([&](Person& person) {
    list_.Place(person, model.start_x, model.start_y);
    list_.SetLayer(person, model.start_layer);
    person.on_trigger = false;
    person.last_trigger = -1;
    return true;
  });
  RefillTrails();
}

// In entity order. Each entity is copied first: a script run for one person
// may open another map, whose own persons then stand; this map's stop there.
bool Persons::CreateMapPersons() {
  const unsigned opened = context_.opened;
  for (size_t i = 0; i < context_.map().model().entities.size(); ++i) {
    const MapEntity entity = context_.map().model().entities[i];
    if (entity.kind != MapEntity::kPerson) continue;
    if (!CreateMapPerson(entity)) return false;
    if (opened != context_.opened) return true;
  }
  return true;
}

bool Persons::CreateMapPerson(const MapEntity& entity) {
  const RuntimeMap& map = context_.map();
  const int tw = std::max(1, map.tileset().tileWidth());
  const int th = std::max(1, map.tileset().tileHeight());
  const std::string description = "name=[" + entity.name + "], x=[" +
                                  std::to_string(entity.x / tw) + "], y=[" +
                                  std::to_string(entity.y / th) + "]";
  LoadedSpriteset* loaded = context_.engine.LoadSpriteset(entity.spriteset);
  if (!loaded) return context_.Fail(SpritesetFailure(context_.fs, entity.spriteset, description));
  ScriptSlot scripts[kNumPersonScripts];
  for (int k = 0; k < kNumPersonScripts; ++k) {
    std::string error;
    if (context_.scripts.CompileOptional(scripts[k], entity.scripts[k], error)) continue;
    context_.engine.DestroySpriteset(loaded);
    return context_.Fail(CompileFailure(k) + description + "\n" + error);
  }
  Person& person =
      list_.Add(entity.name, description, true, loaded, entity.x, entity.y, entity.layer);
  std::move(std::begin(scripts), std::end(scripts), person.scripts);
  const PersonId id = person.id();

  if (!RunDefaultOnCreate(id, description)) {
    Remove(id);
    return false;
  }
  Person* created = list_.Find(id);
  if (!created || !created->scripts[SCRIPT_ON_CREATE])
    return true;  // none, or the default script destroyed the person
  if (context_.scripts.Run(created->scripts[SCRIPT_ON_CREATE].get(),
                           "Could not execute OnCreate script\nPerson:" + description + "\n",
                           Pacing::kKeep, PersonScript(entity.name)))
    return true;
  Remove(id);
  return false;
}

bool Persons::DestroyPerson(const std::string& name) {
  Person* person = Need(name);
  if (!person) return false;
  return person->being_destroyed || DestroyNow(*person);
}

// When OnDestroy fails its person is removed all the same: its links are
// gone already, and the list must not keep a person half taken apart.
bool Persons::DestroyNow(Person& person) {
  Unlink(person);
  person.being_destroyed = true;
  const PersonId id = person.id();
  const std::string name = person.name();
  const ScriptSlot& on_destroy = person.scripts[SCRIPT_ON_DESTROY];
  const bool ok = !on_destroy ||
                  context_.scripts.Run(
                      on_destroy.get(),
                      "Could not execute OnDestroy script\nPerson:" + person.description() + "\n",
                      Pacing::kKeep, PersonScript(name));
  Remove(id);  // the script may have linked it again
  return ok;
}

// Persons created while the map closes are not the closing map's.
bool Persons::DestroyMapPersons() {
  return list_.ForEach(
      [&](Person& person) {
        return !person.destroy_with_map || person.being_destroyed || DestroyNow(person);
      },
      list_.End());
}

void Persons::ClearCommands() {
  list_.ForEach([](Person& person) {
    person.commands.clear();
    return true;
  });
}

void Persons::Unlink(Person& person) {
  camera_.Forget(person.id());
  input_.Leave(person);
  const std::vector<PersonId> followers = person.followers;
  for (PersonId id : followers)
    if (Person* follower = list_.Find(id)) {
      list_.SetLeader(*follower, nullptr);
      follower->trail.Clear();
    }
  list_.SetLeader(person, nullptr);
}

void Persons::Remove(PersonId id) {
  if (Person* person = list_.Find(id)) Unlink(*person);
  list_.Remove(id);
}

// --- Person scripts ---

bool Persons::SetPersonScript(const std::string& name, int which, const std::string& text) {
  if (!IsPersonScript(which)) return context_.Fail("SetPersonScript() - script does not exist");
  Person* person = Need(name);
  if (!person) return false;
  std::string error;
  return context_.scripts.Compile(person->scripts[which], text, error) ||
         context_.Fail("Could not compile script\n" + error);
}

bool Persons::SetDefaultPersonScript(int which, const std::string& text) {
  if (!IsPersonScript(which))
    return context_.Fail("SetDefaultPersonScript() - script does not exist");
  std::string error;
  return context_.scripts.Compile(default_scripts_[which], text, error) ||
         context_.Fail("Could not compile script\n" + error);
}

// The touch and talk activations restart the schedule, as when the engine
// runs them.
bool Persons::CallPersonScript(const std::string& name, int which) {
  if (!IsPersonScript(which)) return context_.Fail("CallPersonScript() - script does not exist");
  Person* person = Need(name);
  if (!person) return false;
  const ScriptSlot& script = person->scripts[which];
  if (!script) return true;
  const std::string kind = kScriptNames[which];
  if (script.Running()) return context_.Fail("Person " + kind + " script already running!");
  const bool activation = which == SCRIPT_ON_ACTIVATE_TOUCH || which == SCRIPT_ON_ACTIVATE_TALK;
  return context_.scripts.Run(script.get(), "Could not execute person " + kind + " script\n",
                              activation ? Pacing::kRestart : Pacing::kIfBehind,
                              PersonScript(name));
}

bool Persons::GetCurrentPerson(std::string& name) {
  if (context_.scripts.CurrentPerson().empty())
    return context_.Fail("GetCurrentPerson() called outside of person script");
  name = context_.scripts.CurrentPerson();
  return true;
}

}  // namespace kestal
