// Map engine input functions: key and joystick button bindings, the persons
// attached as players, and the talk settings.
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// All of these run on the MapInput part of the map engine. For BindKey the key is converted first,
// then the two scripts, and only then is the map engine looked up, so a bad argument is reported
// ahead of a missing engine. Without a map engine even plain queries such as GetTalkDistance end
// in an error instead of a default value. A failure carries the script name: "BindKey() failed", a
// line feed and the engine's last error, unless that error is the whole message.
const NativeSpec kMapInputFunctions[] = {
    MapFunction<&MapInput::BindKey>(
        "BindKey", "key, down_script, up_script",
        "Runs down_script when the key is pressed and up_script when it is let go, in the map "
        "engine"),
    MapFunction<&MapInput::UnbindKey>("UnbindKey", "key", "Removes the key's scripts"),
    MapFunction<&MapInput::BindJoystickButton>(
        "BindJoystickButton", "joystick, button, down_script, up_script",
        "Runs the scripts when the joystick's button is pressed and let go, in the map engine"),
    MapFunction<&MapInput::UnbindJoystickButton>("UnbindJoystickButton", "joystick, button",
                                                 "Removes the button's scripts"),
    MapFunction<&MapInput::AttachInput>(
        "AttachInput", "person",
        "Makes the person player 0: walked by the arrow keys and joystick 0, talking by the talk "
        "key"),
    MapFunction<&MapInput::DetachInput>("DetachInput", "",
                                        "Frees player 0's person from the input"),
    MapFunction<&MapInput::IsInputAttached>("IsInputAttached", "",
                                            "Returns whether player 0 has a person"),
    MapFunction<&MapInput::GetInputPerson>("GetInputPerson", "",
                                           "Returns the name of player 0's person"),
    MapFunction<&MapInput::AttachPlayerInput>(
        "AttachPlayerInput", "person, player",
        "Makes the person player 0 to 3, walked by that player's keys from engine.ini and "
        "joystick"),
    MapFunction<&MapInput::DetachPlayerInput>("DetachPlayerInput", "person",
                                              "Frees the person from player input"),
    MapFunction<&MapInput::SetTalkActivationKey>(
        "SetTalkActivationKey", "key",
        "Sets the key that talks to the person in front of player 0 (KEY_SPACE at the start)"),
    MapFunction<&MapInput::GetTalkActivationKey>("GetTalkActivationKey", "",
                                                 "Returns the talk key"),
    MapFunction<&MapInput::SetTalkActivationButton>(
        "SetTalkActivationButton", "button", "Sets joystick 0's talk button (2 at the start)"),
    MapFunction<&MapInput::GetTalkActivationButton>("GetTalkActivationButton", "",
                                                    "Returns the talk button"),
    MapFunction<&MapInput::SetTalkDistance>(
        "SetTalkDistance", "pixels",
        "Sets how far in front of player 0 a person can be talked to (8 at the start)"),
    MapFunction<&MapInput::GetTalkDistance>("GetTalkDistance", "",
                                            "Returns the talk distance in pixels"),
};

}  // namespace

// Defines the functions on the given global object; they can be called whether or not a map engine
// exists, since each native looks it up at the time of the call.
bool RegisterMapInputFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapInputFunctions);
}

// The group shares its table with the registration above, so an entry's summary is the only help
// text to edit when its operation changes.
const GroupReference kMapInputReference = {
    "Map engine input",
    "Key and button scripts, the players' persons and talking, while the map engine runs",
    kMapInputFunctions,
    {},
};

}  // namespace kestal
