// The script constants: integer properties of the global object, read-only,
// permanent and not enumerable, defined in this order. Every value comes from
// the engine's own enum, so scripts and engine cannot disagree.
#include <js/PropertyAndElement.h>

#include <iterator>

#include "graphics/Color.h"
#include "mapengine/MapEngineTypes.h"
#include "platform/Input.h"
#include "platform/KeyCodes.h"
#include "script/api/Groups.h"

namespace kestal {
namespace {

struct Constant {
  const char* name;
  int value;
};

#define KESTAL_CONSTANT(name) \
  { #name, int(name) }

const Constant kBlendModes[] = {
    {"REPLACE", int(BlendMode::REPLACE)},
    {"BLEND", int(BlendMode::BLEND)},
};

const Constant kOtherConstants[] = {
    KESTAL_CONSTANT(MOUSE_LEFT),
    KESTAL_CONSTANT(MOUSE_MIDDLE),
    KESTAL_CONSTANT(MOUSE_RIGHT),
    KESTAL_CONSTANT(COMMAND_WAIT),
    KESTAL_CONSTANT(COMMAND_ANIMATE),
    KESTAL_CONSTANT(COMMAND_FACE_NORTH),
    KESTAL_CONSTANT(COMMAND_FACE_NORTHEAST),
    KESTAL_CONSTANT(COMMAND_FACE_EAST),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTHEAST),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTH),
    KESTAL_CONSTANT(COMMAND_FACE_SOUTHWEST),
    KESTAL_CONSTANT(COMMAND_FACE_WEST),
    KESTAL_CONSTANT(COMMAND_FACE_NORTHWEST),
    KESTAL_CONSTANT(COMMAND_MOVE_NORTH),
    KESTAL_CONSTANT(COMMAND_MOVE_EAST),
    KESTAL_CONSTANT(COMMAND_MOVE_SOUTH),
    KESTAL_CONSTANT(COMMAND_MOVE_WEST),
    KESTAL_CONSTANT(SCRIPT_ON_CREATE),
    KESTAL_CONSTANT(SCRIPT_ON_DESTROY),
    KESTAL_CONSTANT(SCRIPT_ON_ACTIVATE_TOUCH),
    KESTAL_CONSTANT(SCRIPT_ON_ACTIVATE_TALK),
    KESTAL_CONSTANT(SCRIPT_COMMAND_GENERATOR),
    KESTAL_CONSTANT(SCRIPT_ON_ENTER_MAP),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_NORTH),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_EAST),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_SOUTH),
    KESTAL_CONSTANT(SCRIPT_ON_LEAVE_MAP_WEST),
};
#undef KESTAL_CONSTANT

static_assert(std::size(kBlendModes) + std::size(kKeys) + std::size(kOtherConstants) == 117,
              "117 constants");

constexpr unsigned kConstantAttributes = JSPROP_READONLY | JSPROP_PERMANENT;

bool Define(JSContext* cx, JS::HandleObject global, const char* name, int value) {
  return JS_DefineProperty(cx, global, name, int32_t(value), kConstantAttributes);
}

bool DefineAll(JSContext* cx, JS::HandleObject global, const Constant* begin, const Constant* end) {
  for (const Constant* c = begin; c != end; ++c)
    if (!Define(cx, global, c->name, c->value)) return false;
  return true;
}

}  // namespace

bool DefineConstants(JSContext* cx, JS::HandleObject global) {
  if (!DefineAll(cx, global, std::begin(kBlendModes), std::end(kBlendModes))) return false;
  for (const KeyInfo& key : kKeys)
    if (!Define(cx, global, key.name, key.code)) return false;
  return DefineAll(cx, global, std::begin(kOtherConstants), std::end(kOtherConstants));
}

}  // namespace kestal
