// Keyboard, mouse and up to four joysticks (platform/Joysticks.cpp). Keys are the engine's own key codes
// (platform/KeyCodes.h), recorded as a live state, a snapshot taken by
// RefreshInput, and a queue; mouse buttons are MOUSE_LEFT, MOUSE_MIDDLE and
// MOUSE_RIGHT. The four players' direction keys come from engine.ini.
#pragma once

#include <string>
#include <vector>

#include "formats/Recording.h"

namespace kestal {

struct EngineConfig;

struct PlayerKeyMapping {
  int up = -1, down = -1, left = -1, right = -1;
  bool keyboard_allowed = true;
  bool joypad_allowed = true;
};

enum MouseButton : int { MOUSE_LEFT = 0, MOUSE_MIDDLE = 1, MOUSE_RIGHT = 2 };

// Builds the key translation, opens the joysticks and stores the players'
// key mappings from the configuration's key names. Cannot fail.
bool InitInput(const EngineConfig& config);
bool CloseInput();

// Called by the window's event handling with the host virtual-key code.
void OnKeyDown(int host_key);
void OnKeyUp(int host_key);
void StoreMousePosition(int x, int y);
void SetMouseButton(int button, bool pressed);

// Called by the window's event handling for joystick devices (SDL device
// indexes and instance ids): arrivals and removals, the raw axes and
// buttons of devices without a mapping, a mapped pad's axes and buttons.
void OnJoystickAdded(int device_index);
void OnJoystickRemoved(int instance);
void OnJoystickAxis(int instance, int axis, int value);
void OnJoystickButton(int instance, int button, bool down);
void OnControllerAxis(int instance, int axis, int value);
void OnControllerButton(int instance, int button, bool down);

// The joystick side of InitInput, CloseInput and RefreshInput. Opening
// loads the mapping database and opens the devices present.
bool OpenJoysticks();
void CloseJoysticks();
void SnapshotJoysticks();
// One line per device present, for the configuration program: its index,
// name, SDL GUID and whether it has a mapping.
std::vector<std::string> DescribeJoysticks();

void RefreshInput();  // pump, snapshot the key state and the joysticks
bool IsKeyPressed(int key);
void GetKeyStates(int states[256]);
bool AreKeysLeft();
int GetKey();  // waits for a key
void ClearKeyQueue();

int GetMouseX();
int GetMouseY();
void SetMousePosition(int x, int y);
bool IsMouseButtonPressed(int button);

// The joysticks as their last poll read them, raw; and joysticks that are
// not the machine's (a replay's, a script's), which every poll then gives.
void GetJoystickReadings(std::vector<JoystickReading>& readings);
void SetJoystickReadings(const std::vector<JoystickReading>& readings);

// One more than the highest slot in use (slots keep their index while
// others come and go); an empty slot reads as a joystick with nothing held.
int GetNumJoysticks();
double GetJoystickX(int index);
double GetJoystickY(int index);
int GetNumJoystickButtons(int index);
bool IsJoystickButtonPressed(int index, int button);

void SetPlayerKeyMapping(int player, int up, int down, int left, int right,
                         bool keyboard_allowed, bool joypad_allowed);
const PlayerKeyMapping* GetPlayerKeyMapping(int player);

// The character a key types ("" for keys that type nothing).
std::string KeyToText(int key, bool shift);

}  // namespace kestal
