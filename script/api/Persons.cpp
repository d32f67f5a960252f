// Person functions: creation and destruction, position, animation, speed,
// scale and visibility. Each converts its arguments and calls the MapEngine
// operation of the same name; the person's spriteset, base, angle, mask and
// data are in PersonLooks.cpp.
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/PersonCalls.h"

namespace kestal {
namespace {

// Binds the calls that create, list, move, animate, scale and show persons. Most rows of the table
// need no code here: the templates of PersonCalls.h build their natives from a MapEngine member
// pointer. The functions written out are those whose arguments fit none of these shapes. They
// follow the same path, in which the argument count is checked, all arguments are converted,
// c.ok() is tested once, and only then WithMap runs the engine operation. GetPersonList is the
// exception, as it takes no arguments and asks for the map engine directly.
void ksGetPersonList(Call& c) {
  MapEngine* map = c.engine().GetMapEngine();
  // Having no map engine is not an error here: the script gets an empty array, so a loop over the
  // names simply does nothing.
  const std::vector<std::string> names = map ? map->GetPersonList() : std::vector<std::string>();
  c.ReturnObject(NewStringArray(c.cx, names));
}

// Written out because two texts and a boolean match none of the shared templates.
void ksCreatePerson(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), spriteset = c.String(1);
  const bool destroy_with_map = c.Bool(2);
  // One test covers all three conversions, so a bad destroy_with_map also prevents the person from
  // being created.
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.CreatePerson(name, spriteset, destroy_with_map); });
}

void ksSetPersonSpeed(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const double speed = c.Double(1);
  // One speed serves both axes: SetPersonSpeed("hero", 2) makes the same engine call as
  // SetPersonSpeedXY("hero", 2, 2).
  if (c.ok()) WithMap(c, [&](MapEngine& m) { return m.SetPersonSpeedXY(name, speed, speed); });
}

// ksSetPersonDoubles does not fit, since its member pointer must take two doubles and the size is
// converted here as whole pixels.
void ksSetPersonScaleAbsolute(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0);
  const int width = c.Int(1), height = c.Int(2);
  if (c.ok())
    WithMap(c, [&](MapEngine& m) { return m.SetPersonScaleAbsolute(name, width, height); });
}

// The type given to a template must match the engine method exactly, or the row does not compile.
// SetPersonDirection takes const std::string&, so that is its T, and ksPersonSet decays it to
// std::string to hold the converted value; GetPersonDirection fills a std::string&, so its T is
// plain std::string. As an example, SetPersonX("hero", 40) passes AtLeast(2), reads "hero" and
// Arg<int> 40, then calls m.SetPersonX("hero", 40). A getter returns a value only if its engine
// method returned true.
const NativeSpec kPersonFunctions[] = {
    {"GetPersonList", Native<ksGetPersonList>, 0, "", "Returns the names of all persons"},
    {"CreatePerson", Native<ksCreatePerson>, 3, "name, spriteset, destroy_with_map",
     "Creates a person with spritesets/spriteset at the map's start; destroy_with_map ends it with "
     "the map"},
    {"DestroyPerson", Native<ksMapOfText<&MapEngine::DestroyPerson>>, 1, "name",
     "Destroys the person, running its destroy script"},
    {"SetPersonX", Native<ksPersonSet<int, &MapEngine::SetPersonX>>, 2, "name, x",
     "Moves the person to map x in pixels"},
    {"SetPersonY", Native<ksPersonSet<int, &MapEngine::SetPersonY>>, 2, "name, y",
     "Moves the person to map y in pixels"},
    {"SetPersonXYFloat", Native<ksSetPersonDoubles<&MapEngine::SetPersonXYFloat>>, 3, "name, x, y",
     "Moves the person to (x, y), fractions kept"},
    {"SetPersonLayer", Native<ksPersonSet<int, &MapEngine::SetPersonLayer>>, 2, "name, layer",
     "Puts the person on the layer of the open map"},
    {"GetPersonX", Native<ksPersonGet<int, &MapEngine::GetPersonX>>, 1, "name",
     "Returns the person's x in pixels, truncated"},
    {"GetPersonY", Native<ksPersonGet<int, &MapEngine::GetPersonY>>, 1, "name",
     "Returns the person's y in pixels, truncated"},
    {"GetPersonXFloat", Native<ksPersonGet<double, &MapEngine::GetPersonXFloat>>, 1, "name",
     "Returns the person's exact x"},
    {"GetPersonYFloat", Native<ksPersonGet<double, &MapEngine::GetPersonYFloat>>, 1, "name",
     "Returns the person's exact y"},
    {"GetPersonLayer", Native<ksPersonGet<int, &MapEngine::GetPersonLayer>>, 1, "name",
     "Returns the person's layer"},
    {"SetPersonDirection", Native<ksPersonSet<const std::string&, &MapEngine::SetPersonDirection>>,
     2, "name, direction",
     "Turns the person to a direction of its spriteset (\"north\", \"southwest\" ...)"},
    {"GetPersonDirection", Native<ksPersonGet<std::string, &MapEngine::GetPersonDirection>>, 1,
     "name", "Returns the person's direction"},
    {"SetPersonFrame", Native<ksPersonSet<int, &MapEngine::SetPersonFrame>>, 2, "name, frame",
     "Shows the frame of the person's direction"},
    {"GetPersonFrame", Native<ksPersonGet<int, &MapEngine::GetPersonFrame>>, 1, "name",
     "Returns the frame shown of the person's direction"},
    {"SetPersonFrameRevert", Native<ksPersonSet<int, &MapEngine::SetPersonFrameRevert>>, 2,
     "name, frames",
     "Makes the person go back to frame 0 after standing still for frames frames (0: never)"},
    {"GetPersonFrameRevert", Native<ksPersonGet<int, &MapEngine::GetPersonFrameRevert>>, 1, "name",
     "Returns the person's frame revert delay"},
    {"SetPersonSpeed", Native<ksSetPersonSpeed>, 2, "name, speed",
     "Sets the pixels one move command moves the person, both ways"},
    {"SetPersonSpeedXY", Native<ksSetPersonDoubles<&MapEngine::SetPersonSpeedXY>>, 3, "name, x, y",
     "Sets the pixels one move command moves the person across and down"},
    {"GetPersonSpeedX", Native<ksPersonGet<double, &MapEngine::GetPersonSpeedX>>, 1, "name",
     "Returns the person's speed across"},
    {"GetPersonSpeedY", Native<ksPersonGet<double, &MapEngine::GetPersonSpeedY>>, 1, "name",
     "Returns the person's speed down"},
    {"SetPersonScaleFactor", Native<ksSetPersonDoubles<&MapEngine::SetPersonScaleFactor>>, 3,
     "name, x, y", "Draws the person scaled by x across and y down"},
    {"SetPersonScaleAbsolute", Native<ksSetPersonScaleAbsolute>, 3, "name, width, height",
     "Draws the person at width by height pixels"},
    {"IsPersonVisible", Native<ksPersonGet<bool, &MapEngine::IsPersonVisible>>, 1, "name",
     "Returns whether the person is drawn"},
    {"SetPersonVisible", Native<ksPersonSet<bool, &MapEngine::SetPersonVisible>>, 2,
     "name, visible", "Shows or hides the person"},
};

}  // namespace

bool RegisterPersonsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonFunctions);
}

// A const object at namespace scope is private to its source file unless declared extern before;
// the declaration in Reference.h does that, so its include has to stay. The empty last field means
// that this group lists no classes.
const GroupReference kPersonsReference = {
    "Persons",
    "Persons are named sprites on the map: the player, townsfolk, doors; positions are map pixels "
    "of the base centre",
    kPersonFunctions,
    {},
};

}  // namespace kestal
