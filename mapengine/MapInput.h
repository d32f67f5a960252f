// The map engine's input: key and joystick button bindings, the persons
// attached as players, the input step of each logical frame, and talk
// activation. The script functions of script/api/MapInput.cpp call these.
//
// The input list holds each attached person once, in the order of first
// attachment; attaching a person again (every map's entry script may do so)
// keeps its place and gives it the new player index. A player index belongs
// to one person at a time: attaching another person to it detaches the
// first. Player 0's person is the input person, which talks, touches, and
// wraps around repeating maps.
//
// The input step reads the keys and takes each press and release against the
// states the previous step read (not against whatever a script's own key
// reading left behind, which would swallow a press): a bound key runs its
// down or up script, an unbound Escape ends the loop and an unbound F1
// switches throttling. Keys typed meanwhile never reach the game. Then every
// attached player whose person has an empty queue gets its moves from its
// keys (unbound ones only) and its joystick, as immediate moves followed by
// one face command, so it moves and turns in the same frame. Last, the bound
// joystick buttons run their scripts on presses and releases.
//
// Talk: while the talk key (in the recorded states, unbound) or joystick 0's
// talk button (unbound) is held, the input person's full obstruction test at
// the point talk distance ahead finds the person to talk to. A frame in which
// it finds one forbids talking in the next, so holding the key talks once.
#pragma once

#include <string>
#include <vector>

#include "mapengine/InputBinding.h"
#include "mapengine/PersonGrid.h"
#include "platform/KeyCodes.h"

namespace kestal {

class MapContext;
class Person;
class Persons;

class MapInput {
 public:
  MapInput(MapContext& context, Persons& persons) : context_(context), persons_(persons) {}

  // --- The map engine's steps ---
  bool ProcessInput();  // the input step
  PersonId InputPerson() const { return person_; }
  const std::vector<PersonId>& Players() const { return players_; }
  void Leave(Person& person);  // out of the input list, no longer a player
  // Around the persons' updates of a frame: a talk attempt that found a
  // person forbids talking in the next frame.
  void BeginTurns() { talk_attempted_ = false; }
  void EndTurns() { talk_allowed_ = !talk_attempted_; }
  // Talk activation in the input person's turn; p may be gone afterwards.
  bool Talk(const Person& p);
  // The input person touched nobody in the previous frame.
  bool TouchAllowed() const { return touch_allowed_; }
  void SetTouchAllowed(bool allowed) { touch_allowed_ = allowed; }

  // --- Bindings ---
  bool BindKey(int key, const std::string& down, const std::string& up);
  bool UnbindKey(int key);
  bool BindJoystickButton(int joystick, int button, const std::string& down, const std::string& up);
  bool UnbindJoystickButton(int joystick, int button);

  // --- Players ---
  bool AttachInput(const std::string& name) { return AttachPlayerInput(name, 0); }
  void DetachInput();
  bool IsInputAttached() const { return person_ != 0; }
  bool GetInputPerson(std::string& name);
  bool AttachPlayerInput(const std::string& name, int player);
  bool DetachPlayerInput(const std::string& name);

  // --- Talk settings, stored as given; a key outside 0 to 255 is never
  // pressed ---
  void SetTalkActivationKey(int key) { talk_key_ = key; }
  int GetTalkActivationKey() const { return talk_key_; }
  void SetTalkActivationButton(int button) { talk_button_ = button; }
  int GetTalkActivationButton() const { return talk_button_; }
  void SetTalkDistance(int pixels) { talk_distance_ = pixels; }
  int GetTalkDistance() const { return talk_distance_; }

 private:
  // Compiles down and up; false after the failure's text.
  bool Compile(KeyBinding& binding, const std::string& down, const std::string& up,
               const char* function);
  bool RunKeyChanges();
  bool RunButtonChanges();
  // running: the failure when the script is running already; null for
  // scripts run without that test.
  bool RunBinding(const ScriptSlot& script, const char* running, const char* failure);
  void QueuePlayerMoves(Person& person);
  bool TalkCondition() const;
  bool Held(const bool states[256], int key) const;  // down there, and not bound

  MapContext& context_;
  Persons& persons_;
  InputBindings bindings_;
  // Each input step records the states the previous one read, takes its
  // presses and releases against them, and talk reads them; movement reads
  // the new ones. Reading the keys elsewhere (IsKeyPressed) changes neither.
  bool key_states_[256] = {};
  bool keys_now_[256] = {};
  std::vector<PersonId> players_;  // persons attached as players, each once
  PersonId person_ = 0;            // player 0
  int talk_key_ = KEY_SPACE;
  int talk_button_ = 2;
  int talk_distance_ = 8;
  bool talk_allowed_ = true;  // no talk attempt found a person in the previous frame
  bool talk_attempted_ = false;
  bool touch_allowed_ = true;
};

}  // namespace kestal
