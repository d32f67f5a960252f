// The script constants: integer properties of the global object, read-only,
// permanent and not enumerable, defined in this order.
#include <js/PropertyAndElement.h>

#include <iterator>

#include "script/api/Groups.h"

namespace kestal {
namespace {

// A name with its value written out, for constants whose numbers do not follow from their
// position, unlike kKeyNames.
struct Constant {
  const char* name;
  int value;
};

// Key codes run from 1 in this order; 0 means no key.
const char* const kKeyNames[] = {
    "KEY_ESCAPE",    "KEY_F1",         "KEY_F2",       "KEY_F3",        "KEY_F4",
    "KEY_F5",        "KEY_F6",         "KEY_F7",       "KEY_F8",        "KEY_F9",
    "KEY_F10",       "KEY_F11",        "KEY_F12",      "KEY_TILDE",     "KEY_0",
    "KEY_1",         "KEY_2",          "KEY_3",        "KEY_4",         "KEY_5",
    "KEY_6",         "KEY_7",          "KEY_8",        "KEY_9",         "KEY_MINUS",
    "KEY_EQUALS",    "KEY_BACKSPACE",  "KEY_TAB",      "KEY_A",         "KEY_B",
    "KEY_C",         "KEY_D",          "KEY_E",        "KEY_F",         "KEY_G",
    "KEY_H",         "KEY_I",          "KEY_J",        "KEY_K",         "KEY_L",
    "KEY_M",         "KEY_N",          "KEY_O",        "KEY_P",         "KEY_Q",
    "KEY_R",         "KEY_S",          "KEY_T",        "KEY_U",         "KEY_V",
    "KEY_W",         "KEY_X",          "KEY_Y",        "KEY_Z",         "KEY_SHIFT",
    "KEY_CTRL",      "KEY_ALT",        "KEY_SPACE",    "KEY_OPENBRACE", "KEY_CLOSEBRACE",
    "KEY_SEMICOLON", "KEY_APOSTROPHE", "KEY_COMMA",    "KEY_PERIOD",    "KEY_SLASH",
    "KEY_BACKSLASH", "KEY_ENTER",      "KEY_INSERT",   "KEY_DELETE",    "KEY_HOME",
    "KEY_END",       "KEY_PAGEUP",     "KEY_PAGEDOWN", "KEY_UP",        "KEY_RIGHT",
    "KEY_DOWN",      "KEY_LEFT",       "KEY_NUM_0",    "KEY_NUM_1",     "KEY_NUM_2",
    "KEY_NUM_3",     "KEY_NUM_4",      "KEY_NUM_5",    "KEY_NUM_6",     "KEY_NUM_7",
    "KEY_NUM_8",     "KEY_NUM_9"};
// A name's place is its value: KEY_0 is the 15th entry and so 15, KEY_A is 29. Inserting or
// removing a name shifts all codes after it, and this check stops the build when the count
// changes. It does not notice two swapped names.
static_assert(std::size(kKeyNames) == 87, "KEY_ESCAPE = 1 ... KEY_NUM_9 = 87");

const Constant kBlendModes[] = {{"REPLACE", 0}, {"BLEND", 1}};

// Values are unique only within a series, and several series start at 0: MOUSE_LEFT, COMMAND_WAIT,
// SCRIPT_ON_CREATE and SCRIPT_ON_ENTER_MAP are all 0. The SCRIPT_ names form two such series, so a
// number alone does not tell which one was meant.
const Constant kOtherConstants[] = {
    {"MOUSE_LEFT", 0},
    {"MOUSE_MIDDLE", 1},
    {"MOUSE_RIGHT", 2},
    {"COMMAND_WAIT", 0},
    {"COMMAND_ANIMATE", 1},
    {"COMMAND_FACE_NORTH", 2},
    {"COMMAND_FACE_NORTHEAST", 3},
    {"COMMAND_FACE_EAST", 4},
    {"COMMAND_FACE_SOUTHEAST", 5},
    {"COMMAND_FACE_SOUTH", 6},
    {"COMMAND_FACE_SOUTHWEST", 7},
    {"COMMAND_FACE_WEST", 8},
    {"COMMAND_FACE_NORTHWEST", 9},
    {"COMMAND_MOVE_NORTH", 10},
    {"COMMAND_MOVE_EAST", 11},
    {"COMMAND_MOVE_SOUTH", 12},
    {"COMMAND_MOVE_WEST", 13},
    {"SCRIPT_ON_CREATE", 0},
    {"SCRIPT_ON_DESTROY", 1},
    {"SCRIPT_ON_ACTIVATE_TOUCH", 2},
    {"SCRIPT_ON_ACTIVATE_TALK", 3},
    {"SCRIPT_COMMAND_GENERATOR", 4},
    {"SCRIPT_ON_ENTER_MAP", 0},
    {"SCRIPT_ON_LEAVE_MAP", 1},
    {"SCRIPT_ON_LEAVE_MAP_NORTH", 2},
    {"SCRIPT_ON_LEAVE_MAP_EAST", 3},
    {"SCRIPT_ON_LEAVE_MAP_SOUTH", 4},
    {"SCRIPT_ON_LEAVE_MAP_WEST", 5},
};
// Adds up as 2 + 87 + 28. A new constant in any of the tables needs the total raised here.
static_assert(std::size(kBlendModes) + std::size(kKeyNames) + std::size(kOtherConstants) == 117,
              "117 constants");

// Leaving out JSPROP_ENUMERATE is what hides the constants from for-in loops. JSPROP_PERMANENT
// also keeps scripts from deleting or redefining them; a plain assignment is ignored, or throws in
// strict mode.
constexpr unsigned kConstantAttributes = JSPROP_READONLY | JSPROP_PERMANENT;

// The cast picks the integer overload of JS_DefineProperty.
bool Define(JSContext* cx, JS::HandleObject global, const char* name, int value) {
  return JS_DefineProperty(cx, global, name, int32_t(value), kConstantAttributes);
}

}  // namespace

// Stops at the first definition that fails and returns false. The constants defined before it stay
// on the global object, so after a failure the global is only partly set up.
bool DefineConstants(JSContext* cx, JS::HandleObject global) {
  for (const Constant& c : kBlendModes)
    if (!Define(cx, global, c.name, c.value)) return false;
  // The index starts at 0 and the codes at 1, hence the added one: KEY_ESCAPE at index 0 becomes 1
  // and KEY_NUM_9 at index 86 becomes 87.
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (!Define(cx, global, kKeyNames[i], int(i) + 1)) return false;
  for (const Constant& c : kOtherConstants)
    if (!Define(cx, global, c.name, c.value)) return false;
  return true;
}

}  // namespace kestal
