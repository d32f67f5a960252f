// Person functions: creation and destruction, position, animation, speed,
// scale and visibility. Each converts its arguments and calls the MapEngine
// operation of the same name; the person's spriteset, base, angle, mask and
// data are in PersonLooks.cpp.
#include "script/ScriptClass.h"
#include "script/api/Groups.h"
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
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.SetPersonScaleAbsolute(name, width, height); });
}

const NativeSpec kPersonFunctions[] = {
    {"GetPersonList", Native<ksGetPersonList>, 0},
    {"CreatePerson", Native<ksCreatePerson>, 3},
    {"DestroyPerson", Native<ksMapOfText<&MapEngine::DestroyPerson>>, 1},
    {"SetPersonX", Native<ksPersonSet<int, &MapEngine::SetPersonX>>, 2},
    {"SetPersonY", Native<ksPersonSet<int, &MapEngine::SetPersonY>>, 2},
    {"SetPersonXYFloat", Native<ksSetPersonDoubles<&MapEngine::SetPersonXYFloat>>, 3},
    {"SetPersonLayer", Native<ksPersonSet<int, &MapEngine::SetPersonLayer>>, 2},
    {"GetPersonX", Native<ksPersonGet<int, &MapEngine::GetPersonX>>, 1},
    {"GetPersonY", Native<ksPersonGet<int, &MapEngine::GetPersonY>>, 1},
    {"GetPersonXFloat", Native<ksPersonGet<double, &MapEngine::GetPersonXFloat>>, 1},
    {"GetPersonYFloat", Native<ksPersonGet<double, &MapEngine::GetPersonYFloat>>, 1},
    {"GetPersonLayer", Native<ksPersonGet<int, &MapEngine::GetPersonLayer>>, 1},
    {"SetPersonDirection", Native<ksPersonSet<const std::string&, &MapEngine::SetPersonDirection>>,
     2},
    {"GetPersonDirection", Native<ksPersonGet<std::string, &MapEngine::GetPersonDirection>>, 1},
    {"SetPersonFrame", Native<ksPersonSet<int, &MapEngine::SetPersonFrame>>, 2},
    {"GetPersonFrame", Native<ksPersonGet<int, &MapEngine::GetPersonFrame>>, 1},
    {"SetPersonFrameRevert", Native<ksPersonSet<int, &MapEngine::SetPersonFrameRevert>>, 2},
    {"GetPersonFrameRevert", Native<ksPersonGet<int, &MapEngine::GetPersonFrameRevert>>, 1},
    {"SetPersonSpeed", Native<ksSetPersonSpeed>, 2},
    {"SetPersonSpeedXY", Native<ksSetPersonDoubles<&MapEngine::SetPersonSpeedXY>>, 3},
    {"GetPersonSpeedX", Native<ksPersonGet<double, &MapEngine::GetPersonSpeedX>>, 1},
    {"GetPersonSpeedY", Native<ksPersonGet<double, &MapEngine::GetPersonSpeedY>>, 1},
    {"SetPersonScaleFactor", Native<ksSetPersonDoubles<&MapEngine::SetPersonScaleFactor>>, 3},
    {"SetPersonScaleAbsolute", Native<ksSetPersonScaleAbsolute>, 3},
    {"IsPersonVisible", Native<ksPersonGet<bool, &MapEngine::IsPersonVisible>>, 1},
    {"SetPersonVisible", Native<ksPersonSet<bool, &MapEngine::SetPersonVisible>>, 2},
};

}  // namespace

bool RegisterPersonsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonFunctions);
}

}  // namespace kestal
