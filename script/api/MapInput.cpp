// Map engine input functions: key and joystick button bindings and the
// persons attached as players. Each converts its arguments and calls the
// MapEngine operation of the same name.
#include "script/api/Groups.h"
#include "script/api/MapCalls.h"

namespace kestal {
namespace {

void ksBindKey(Call& c) {
  if (!c.AtLeast(3)) return;
  const int key = c.Int(0);
  const std::string down = c.String(1), up = c.String(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.BindKey(key, down, up); });
}

void ksBindJoystickButton(Call& c) {
  if (!c.AtLeast(4)) return;
  const int joystick = c.Int(0), button = c.Int(1);
  const std::string down = c.String(2), up = c.String(3);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.BindJoystickButton(joystick, button, down, up); });
}

void ksAttachPlayerInput(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const int player = c.Int(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.AttachPlayerInput(name, player); });
}

const NativeSpec kMapInputFunctions[] = {
    {"BindKey", Native<ksBindKey>, 3},
    {"UnbindKey", Native<ksMapOfInt<&MapEngine::UnbindKey>>, 1},
    {"BindJoystickButton", Native<ksBindJoystickButton>, 4},
    {"UnbindJoystickButton", Native<ksMapSetInt<&MapEngine::UnbindJoystickButton>>, 2},
    {"AttachInput", Native<ksMapOfText<&MapEngine::AttachInput>>, 1},
    {"DetachInput", Native<ksMapDo<&MapEngine::DetachInput>>, 0},
    {"IsInputAttached", Native<ksMapIs<&MapEngine::IsInputAttached>>, 0},
    {"GetInputPerson", Native<ksMapText<&MapEngine::GetInputPerson>>, 0},
    {"AttachPlayerInput", Native<ksAttachPlayerInput>, 2},
    {"DetachPlayerInput", Native<ksMapOfText<&MapEngine::DetachPlayerInput>>, 1},
};

}  // namespace

bool RegisterMapInputFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kMapInputFunctions);
}

}  // namespace kestal
