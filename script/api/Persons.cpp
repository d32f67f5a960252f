// Person functions: creation and destruction, position, animation, speed,
// scale and visibility. Each converts its arguments and calls the MapEngine
// operation of the same name; the person's spriteset, base, angle, mask and
// data are in PersonLooks.cpp.
#include "script/api/Groups.h"
#include "script/api/MapCalls.h"
#include "script/api/PersonCalls.h"

namespace kestal {
namespace {

void ksGetPersonList(Call& c) {
  MapEngine* map = c.engine().GetMapEngine();
  const std::vector<std::string> names = map ? map->GetPersonList() : std::vector<std::string>();
  c.ReturnObject(NewStringArray(c.cx, names));
}

void ksCreatePerson(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), spriteset = c.String(1);
  const bool destroy_with_map = c.Bool(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.CreatePerson(name, spriteset, destroy_with_map); });
}

void ksDestroyPerson(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.DestroyPerson(name); });
}

void ksSetPersonSpeed(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const double speed = c.Double(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonSpeedXY(name, speed, speed); });
}

void ksSetPersonScaleAbsolute(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int width = c.Int(1), height = c.Int(2);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonScaleAbsolute(name, width, height); });
}

void ksGetPersonDirection(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  std::string direction;
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetPersonDirection(name, direction); }))
    c.ReturnString(direction);
}

void ksSetPersonDirection(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0), direction = c.String(1);
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonDirection(name, direction); });
}

const NativeSpec kPersonFunctions[] = {
    {"GetPersonList", Native<ksGetPersonList>, 0},
    {"CreatePerson", Native<ksCreatePerson>, 3},
    {"DestroyPerson", Native<ksDestroyPerson>, 1},
    {"SetPersonX", Native<ksSetPersonInt<&MapEngine::SetPersonX>>, 2},
    {"SetPersonY", Native<ksSetPersonInt<&MapEngine::SetPersonY>>, 2},
    {"SetPersonXYFloat", Native<ksSetPersonDoubles<&MapEngine::SetPersonXYFloat>>, 3},
    {"SetPersonLayer", Native<ksSetPersonInt<&MapEngine::SetPersonLayer>>, 2},
    {"GetPersonX", Native<ksPersonInt<&MapEngine::GetPersonX>>, 1},
    {"GetPersonY", Native<ksPersonInt<&MapEngine::GetPersonY>>, 1},
    {"GetPersonXFloat", Native<ksPersonDouble<&MapEngine::GetPersonXFloat>>, 1},
    {"GetPersonYFloat", Native<ksPersonDouble<&MapEngine::GetPersonYFloat>>, 1},
    {"GetPersonLayer", Native<ksPersonInt<&MapEngine::GetPersonLayer>>, 1},
    {"SetPersonDirection", Native<ksSetPersonDirection>, 2},
    {"GetPersonDirection", Native<ksGetPersonDirection>, 1},
    {"SetPersonFrame", Native<ksSetPersonInt<&MapEngine::SetPersonFrame>>, 2},
    {"GetPersonFrame", Native<ksPersonInt<&MapEngine::GetPersonFrame>>, 1},
    {"SetPersonFrameRevert", Native<ksSetPersonInt<&MapEngine::SetPersonFrameRevert>>, 2},
    {"GetPersonFrameRevert", Native<ksPersonInt<&MapEngine::GetPersonFrameRevert>>, 1},
    {"SetPersonSpeed", Native<ksSetPersonSpeed>, 2},
    {"SetPersonSpeedXY", Native<ksSetPersonDoubles<&MapEngine::SetPersonSpeedXY>>, 3},
    {"GetPersonSpeedX", Native<ksPersonDouble<&MapEngine::GetPersonSpeedX>>, 1},
    {"GetPersonSpeedY", Native<ksPersonDouble<&MapEngine::GetPersonSpeedY>>, 1},
    {"SetPersonScaleFactor", Native<ksSetPersonDoubles<&MapEngine::SetPersonScaleFactor>>, 3},
    {"SetPersonScaleAbsolute", Native<ksSetPersonScaleAbsolute>, 3},
    {"IsPersonVisible", Native<ksPersonBool<&MapEngine::IsPersonVisible>>, 1},
    {"SetPersonVisible", Native<ksSetPersonBool<&MapEngine::SetPersonVisible>>, 2},
};

}  // namespace

bool RegisterPersonsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonFunctions);
}

}  // namespace kestal
