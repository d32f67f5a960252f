// The persons of the map engine: their list, their properties and data,
// their scripts, their command queues with the per-frame update, and
// following. The script functions of script/api/Persons.cpp call these.
//
// Names: a name finds the first person of that name; an unknown name fails
// with "Person '<name>' doesn't exist", except in the spriteset, base and
// angle functions, whose whole message is "Could not find person '<name>'".
// None of these needs a running map engine, except SetPersonLayer, which
// checks the layer against the open map; setters that move or turn a person
// do nothing while it follows a leader.
//
// Every step that runs a script finds its person again by handle afterwards
// (the Person banner says why): a script may destroy any person, its own
// included, create more, or change the map.
//
// Files: Persons.cpp (creation, destruction, the map's persons, person
// scripts), PersonProperties.cpp (properties, looks, data, obstruction
// settings and queries), PersonCommands.cpp (command queues, the per-frame
// update, following).
#pragma once

#include <string>
#include <vector>

#include "graphics/Color.h"
#include "mapengine/Obstruction.h"
#include "mapengine/PersonList.h"
#include "mapengine/ScriptSlot.h"

namespace kestal {

class Camera;
class LoadedSpriteset;
class MapContext;
class MapInput;
class Spriteset;
class ZonesAndTriggers;
struct MapEntity;

class Persons {
 public:
  Persons(MapContext& context, Camera& camera, MapInput& input, ZonesAndTriggers& zones);

  PersonList& list() { return list_; }
  const PersonList& list() const { return list_; }
  const Obstruction& obstruction() const { return obstruction_; }
  // The first person of that name, or null after "Person '<name>' doesn't exist".
  Person* Need(const std::string& name);

  // --- The map engine's steps ---
  // Every person's update for one logical frame, in list order, reaching
  // persons created on the way and skipping those destroyed.
  bool UpdateAll();
  // A map opened: its obstruction is indexed, every person already there
  // goes to its start and every follower's trail is refilled there.
  void EnterMap();
  bool CreateMapPersons();   // the map's own persons, in entity order
  bool DestroyMapPersons();  // those created to go with the map
  void ClearCommands();      // every queue, when the map changes

  // --- Creation and destruction (Persons.cpp) ---
  bool CreatePerson(const std::string& name, const std::string& spriteset, bool destroy_with_map);
  bool DestroyPerson(const std::string& name);
  std::vector<std::string> GetPersonList() const { return list_.Names(); }

  // --- Person scripts (Persons.cpp); of the defaults only OnCreate is ever
  // run by the engine, the others are kept until replaced ---
  bool SetPersonScript(const std::string& name, int which, const std::string& text);
  bool CallPersonScript(const std::string& name, int which);
  bool SetDefaultPersonScript(int which, const std::string& text);
  bool GetCurrentPerson(std::string& name);

  // --- Properties (PersonProperties.cpp) ---
  bool GetPersonX(const std::string& name, int& x);
  bool GetPersonY(const std::string& name, int& y);
  bool SetPersonX(const std::string& name, int x);
  bool SetPersonY(const std::string& name, int y);
  bool SetPersonXYFloat(const std::string& name, double x, double y);
  bool GetPersonXFloat(const std::string& name, double& x);
  bool GetPersonYFloat(const std::string& name, double& y);
  bool GetPersonLayer(const std::string& name, int& layer);
  bool SetPersonLayer(const std::string& name, int layer);
  bool GetPersonDirection(const std::string& name, std::string& direction);
  bool SetPersonDirection(const std::string& name, const std::string& direction);
  bool GetPersonFrame(const std::string& name, int& frame);
  bool SetPersonFrame(const std::string& name, int frame);
  bool GetPersonFrameRevert(const std::string& name, int& frames);
  bool SetPersonFrameRevert(const std::string& name, int frames);
  bool SetPersonSpeedXY(const std::string& name, double x, double y);
  bool GetPersonSpeedX(const std::string& name, double& x);
  bool GetPersonSpeedY(const std::string& name, double& y);
  bool SetPersonScaleFactor(const std::string& name, double sx, double sy);
  bool SetPersonScaleAbsolute(const std::string& name, int width, int height);
  bool IsPersonVisible(const std::string& name, bool& visible);
  bool SetPersonVisible(const std::string& name, bool visible);

  // --- Looks (PersonProperties.cpp) ---
  // One more use of the person's spriteset, given back through the engine.
  bool GetPersonSpriteset(const std::string& name, LoadedSpriteset*& spriteset);
  bool SetPersonSpriteset(const std::string& name, const Spriteset& spriteset);
  bool GetPersonBase(const std::string& name, BaseRect& base);
  bool GetPersonAngle(const std::string& name, double& angle);
  bool SetPersonAngle(const std::string& name, double angle);
  bool GetPersonMask(const std::string& name, RGBA& mask);
  bool SetPersonMask(const std::string& name, RGBA mask);

  // --- Data (PersonProperties.cpp): the stored entries and the computed
  // ones (num_frames, num_directions, width, height, leader,
  // destroy_with_map), which follow the stored ones or take the place of a
  // stored entry of the same name. Storing replaces the whole list; an entry
  // destroy_with_map also sets the person's flag (its number truncated
  // equal to 1), the other computed names are kept like any key ---
  bool GetPersonData(const std::string& name, std::vector<PersonDataEntry>& data);
  bool SetPersonData(const std::string& name, std::vector<PersonDataEntry> data);
  bool GetPersonValue(const std::string& name, const std::string& key, PersonDataEntry& value);
  bool SetPersonValue(const std::string& name, PersonDataEntry value);

  // --- Obstruction (PersonProperties.cpp); the tests read the map most
  // recently opened, so they work while the map engine is not running ---
  bool IgnorePersonObstructions(const std::string& name, bool ignore);
  bool IsIgnoringPersonObstructions(const std::string& name, bool& ignoring);
  bool IgnoreTileObstructions(const std::string& name, bool ignore);
  bool IsIgnoringTileObstructions(const std::string& name, bool& ignoring);
  bool GetPersonIgnoreList(const std::string& name, std::vector<std::string>& names);
  bool SetPersonIgnoreList(const std::string& name, std::vector<std::string> names);
  bool GetObstructingTile(const std::string& name, int x, int y, int& tile);
  bool GetObstructingPerson(const std::string& name, int x, int y, std::string& obstructing);
  bool IsPersonObstructed(const std::string& name, int x, int y, bool& obstructed);

  // --- Command queues and following (PersonCommands.cpp); a follower
  // ignores its queue, and an empty leader ends following ---
  bool QueuePersonCommand(const std::string& name, int command, bool immediate);
  bool QueuePersonScript(const std::string& name, const std::string& text, bool immediate);
  bool ClearPersonCommands(const std::string& name);
  bool IsCommandQueueEmpty(const std::string& name, bool& empty);
  bool FollowPerson(const std::string& follower, const std::string& leader, int distance);

 private:
  // One person's update in one logical frame.
  struct Turn {
    PersonId id;
    unsigned map;  // the map-open count when it began: a script that changes the map ends it
    bool input;    // the input person
    bool animated = false;
    bool touching = false;
    std::vector<PersonId> touched;  // whose touch scripts ran in this frame
  };

  // f(person) for the first person of that name, or the lookup's failure.
  template <class F>
  bool WithPerson(const std::string& name, F f) {
    Person* person = Need(name);
    if (person) f(*person);
    return person != nullptr;
  }
  // The same with "Could not find person '<name>'" as the whole message.
  template <class F>
  bool WithFoundPerson(const std::string& name, F f);

  // Persons.cpp
  bool CreateMapPerson(const MapEntity& entity);
  bool RunDefaultOnCreate(PersonId id, const std::string& description);
  bool DestroyNow(Person& person);  // the steps shared by DestroyPerson and the map's close
  // Drops every link to the person: camera, input and followers.
  void Unlink(Person& person);
  void Remove(PersonId id);  // unlinks and removes without scripts

  // PersonCommands.cpp. A step that runs a script finds its person again
  // after it (Refind); p becomes null when the person's turn ends there.
  bool Update(Person& person);
  bool Generate(Turn& turn, Person*& p, bool& last_pass);
  bool RunCommand(Turn& turn, Person*& p, const QueuedCommand& command);
  void Wrap(Person& p);
  bool Obstruct(Turn& turn, Person*& p, double x, double y);
  Person* Refind(const Turn& turn) const;
  void StepFollowers(const Person& leader);
  void RefillTrails();

  MapContext& context_;
  Camera& camera_;
  MapInput& input_;
  ZonesAndTriggers& zones_;
  PersonList list_;
  Obstruction obstruction_;
  ScriptSlot default_scripts_[kNumPersonScripts];
};

}  // namespace kestal
