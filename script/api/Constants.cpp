// The script constants: integer properties of the global object, read-only,
// permanent and not enumerable, defined group by group in this order. Every
// value comes from the engine's own enum, so scripts and engine cannot
// disagree.
#include <js/PropertyAndElement.h>

#include <iterator>

#include "graphics/Color.h"
#include "mapengine/MapEngineTypes.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// The enumerator's own spelling becomes the script's name, so renaming an enumerator used here
// renames the constant that scripts see. The cast makes it work for any enum type whose
// enumerators can be named without a qualifier.
#define KESTAL_CONSTANT(name, summary) \
  { #name, int(name), summary }

// Written out rather than built by KESTAL_CONSTANT: these enumerators need the BlendMode:: prefix,
// which the macro would turn into part of the script's name.
const ScriptConstant kBlendModes[] = {
    {"REPLACE", int(BlendMode::REPLACE), "Drawing replaces the pixels, alpha included"},
    {"BLEND", int(BlendMode::BLEND), "Drawing blends over the pixels by its alpha"},
};

// KESTAL_KEYS applies the macro it is given to every key in its list, so a key added there becomes
// a script constant without an edit here, apart from the total checked below. The host argument is
// not used. Keys have no summary, so code that reads the summaries must expect null.
const ScriptConstant kKeyCodes[] = {
#define KESTAL_KEY_CONSTANT(name, host) {#name, int(name), nullptr},
    KESTAL_KEYS(KESTAL_KEY_CONSTANT)
#undef KESTAL_KEY_CONSTANT
};

const ScriptConstant kMouseButtons[] = {
    KESTAL_CONSTANT(MOUSE_LEFT, "The left mouse button"),
    KESTAL_CONSTANT(MOUSE_MIDDLE, "The middle mouse button"),
    KESTAL_CONSTANT(MOUSE_RIGHT, "The right mouse button"),
};

// Facing has eight directions but moving has four, so a diagonal step has no command of its own in
// this table. Facing and moving are separate commands: by their summaries, a move changes the
// position and a face command the direction.
const ScriptConstant kPersonCommands[] = {
    KESTAL_CONSTANT(COMMAND_WAIT,
                    "Does nothing; ends the person's turn unless queued as immediate"),
    KESTAL_CONSTANT(COMMAND_ANIMATE, "Steps the walking animation for one frame without moving"),
    KESTAL_CONSTANT(COMMAND_FACE_NORTH, "Turns the person to the direction north"),
    KESTAL_CONSTANT(COMMAND_FACE_NORTHEAST, "Turns the person to the direction northeast"),
    KESTAL_CONSTANT(COMMAND_FACE_EAST, "Turns the person to the direction east"),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTHEAST, "Turns the person to the direction southeast"),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTH, "Turns the person to the direction south"),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTHWEST, "Turns the person to the direction southwest"),
    KESTAL_CONSTANT(COMMAND_FACE_WEST, "Turns the person to the direction west"),
    KESTAL_CONSTANT(COMMAND_FACE_NORTHWEST, "Turns the person to the direction northwest"),
    KESTAL_CONSTANT(COMMAND_MOVE_NORTH, "Moves up by the person's y speed, unless obstructed"),
    KESTAL_CONSTANT(COMMAND_MOVE_EAST, "Moves right by the person's x speed, unless obstructed"),
    KESTAL_CONSTANT(COMMAND_MOVE_SOUTH, "Moves down by the person's y speed, unless obstructed"),
    KESTAL_CONSTANT(COMMAND_MOVE_WEST, "Moves left by the person's x speed, unless obstructed"),
};

// Kept apart from the map scripts because different functions take them, as the group descriptions
// below say.
const ScriptConstant kPersonScripts[] = {
    KESTAL_CONSTANT(SCRIPT_ON_CREATE, "Runs when the person is created"),
    KESTAL_CONSTANT(SCRIPT_ON_DESTROY, "Runs when the person is destroyed"),
    KESTAL_CONSTANT(SCRIPT_ON_ACTIVATE_TOUCH, "Runs when the player walks into the person"),
    KESTAL_CONSTANT(SCRIPT_ON_ACTIVATE_TALK, "Runs when the player talks to the person"),
    KESTAL_CONSTANT(SCRIPT_COMMAND_GENERATOR,
                    "Runs whenever the person's command queue is empty, to queue more"),
};

// The first two follow a map being opened and closed, while the four edge scripts repeat on every
// frame the camera stays beyond the edge. A script for an edge must therefore expect to run many
// times in a row.
const ScriptConstant kMapScripts[] = {
    KESTAL_CONSTANT(SCRIPT_ON_ENTER_MAP, "Runs when a map has been opened"),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP, "Runs when a map is closed"),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_NORTH, "Runs every frame the camera is past the top edge"),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_EAST, "Runs every frame the camera is past the right edge"),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_SOUTH,
                    "Runs every frame the camera is past the bottom edge"),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_WEST, "Runs every frame the camera is past the left edge"),
};
#undef KESTAL_CONSTANT

// JSPROP_ENUMERATE is left out on purpose of the rule above, so a for-in loop over the global
// object does not list the constants. Assigning to one leaves its value as it was, and deleting it
// fails.
constexpr unsigned kConstantAttributes = JSPROP_READONLY | JSPROP_PERMANENT;

// A table takes effect only by being listed here, since DefineConstants walks this list. A new
// group needs an entry here and a term in the sum checked below.
const ConstantGroup kGroups[] = {
    {"Blend modes", "The modes of a surface's `setBlendMode`", kBlendModes},
    {"Key codes", "Keys of `IsKeyPressed`, `GetKey`, `GetKeyString` and `BindKey`; 0 is no key",
     kKeyCodes},
    {"Mouse buttons", "Buttons of `IsMouseButtonPressed`", kMouseButtons},
    {"Person commands", "Commands of `QueuePersonCommand`", kPersonCommands},
    {"Person scripts",
     "Kinds of `SetPersonScript`, `CallPersonScript` and `SetDefaultPersonScript`", kPersonScripts},
    {"Map scripts", "Kinds of `CallMapScript`, `SetDefaultMapScript` and `CallDefaultMapScript`",
     kMapScripts},
};

}  // namespace

// DefineConstants reads the groups through this table, so the names, values and summaries it
// exposes are the very ones that scripts get.
const ConstTable<ConstantGroup> kConstantGroups = kGroups;

// Stops the build when a constant is added or lost by accident, most of all through KESTAL_KEYS,
// which is edited elsewhere. The tables written out here hold 2 + 3 + 14 + 5 + 6 = 30, which
// leaves 87 for the keys. An intended change must update the number and the message together.
static_assert(std::size(kBlendModes) + std::size(kKeyCodes) + std::size(kMouseButtons) +
                      std::size(kPersonCommands) + std::size(kPersonScripts) +
                      std::size(kMapScripts) ==
                  117,
              "117 constants");

// Stops at the first property that cannot be defined and returns false. Those defined before it
// stay on the global object, so the caller should treat false as a failed setup and not as nothing
// done.
bool DefineConstants(JSContext* cx, JS::HandleObject global) {
  for (const ConstantGroup& group : kConstantGroups)
    for (const ScriptConstant& c : group.constants)
      if (!JS_DefineProperty(cx, global, c.name, int32_t(c.value), kConstantAttributes))
        return false;
  // Reached only when every constant of every group has been defined.
  return true;
}

}  // namespace kestal
