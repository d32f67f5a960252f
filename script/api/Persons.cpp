// Person functions: creation and destruction, position, animation, speed,
// scale and visibility, looks and data, obstruction, following, the person
// scripts and the command queues. SetPersonSpriteset takes any object the
// spriteset conversion accepts (a spriteset object, or a plain object with
// the same properties); person data keeps each value's kind.
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <cstdint>

#include "formats/Spriteset.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/MapBinder.h"
#include "script/api/Reference.h"
#include "script/api/Spritesets.h"

namespace kestal {
namespace {

const JSClass kBaseClass = PlainClass("base");
const JSClass kDataClass = PlainClass("object");

// Turns a script value into a data entry, where kind tells whether number or text counts; ValueOf
// is the way back. ksSetPersonValue uses it for one value and EntriesOf for each property of an
// object, so both ways in give the same kinds. The key "hp" with the value 12 becomes an entry
// named hp of kind kInteger with number 12.
PersonDataEntry EntryOf(JSContext* cx, const std::string& key, JS::HandleValue v) {
  PersonDataEntry entry;
  entry.name = key;
  // The order of the tests matters: an integer is a number too, so with isNumber first this branch
  // would not be reached and 7 would be stored as kDouble.
  if (IsInt32Value(v)) {  // any other number is a double
    entry.kind = PersonDataEntry::kInteger;
    entry.number = v.toNumber();
  } else if (v.isNumber()) {
    // Takes fractions such as 0.5 and whole numbers beyond the int32 range, and also NaN and the
    // infinities, which JavaScript counts as numbers.
    entry.kind = PersonDataEntry::kDouble;
    entry.number = v.toNumber();
  } else if (v.isBoolean()) {
    entry.kind = PersonDataEntry::kBoolean;
    // Booleans share the number field with the numeric kinds, so only kind tells true from the
    // integer 1.
    entry.number = v.toBoolean() ? 1 : 0;
  } else {
    // Values without a kind of their own, undefined and objects among them, keep only their text.
    // kind is left at its initial value, which has to be kString for ValueOf to read the text
    // back.
    entry.text = ArgString(cx, v);
  }
  return entry;
}

// Fills v from the field that kind selects. False comes only from the text case, when the string
// cannot be made, and v then keeps its old value.
bool ValueOf(JSContext* cx, const PersonDataEntry& entry, JS::MutableHandleValue v) {
  switch (entry.kind) {
    case PersonDataEntry::kInteger:
      // EntryOf puts only int32 values under this kind, so the cast loses nothing: -5 goes in as a
      // number and comes out as the integer -5.
      v.setInt32(int32_t(entry.number));
      return true;
    case PersonDataEntry::kDouble:
      v.setDouble(entry.number);
      return true;
    case PersonDataEntry::kBoolean:
      v.setBoolean(entry.number != 0);
      return true;
    case PersonDataEntry::kString:
      break;
  }
  // Pointer and length are both passed, so text with a zero byte inside comes through whole.
  JSString* text = JS_NewStringCopyN(cx, entry.text.data(), entry.text.size());
  if (!text) return false;
  v.setString(text);
  return true;
}

// Keys are taken byte for byte, so any name a script used comes back.
bool KeyId(JSContext* cx, const std::string& key, JS::MutableHandleId id) {
  // JS_StringToId may allocate, so the new string must stay rooted across it. The null test comes
  // first because no string is made when memory runs out.
  JS::RootedString text(cx, JS_NewStringCopyN(cx, key.data(), key.size()));
  return text && JS_StringToId(cx, text, id);
}

// Every element of array as the string it converts to; false when reading
// one fails.
bool StringsOf(JSContext* cx, JS::HandleObject array, std::vector<std::string>& names) {
  uint32_t length = 0;
  // The length is read once. If reading an element runs script that changes the array, added
  // elements are left out and removed ones read as undefined.
  if (!JS::GetArrayLength(cx, array, &length)) return false;
  JS::RootedValue element(cx);
  for (uint32_t i = 0; i < length; ++i) {
    // A hole in the array reads as undefined and still yields a name, so on success names grows by
    // the array's length: three slots give three names.
    if (!JS_GetElement(cx, array, i, &element)) return false;
    names.push_back(ArgString(cx, element));
  }
  return true;
}

// Every enumerable own property of object; false when reading one fails.
bool EntriesOf(JSContext* cx, JS::HandleObject object, std::vector<PersonDataEntry>& data) {
  // The keys are listed before the first value is read, so a property that a getter adds meanwhile
  // is not picked up. The list is rooted because such a getter can set off garbage collection.
  JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
  if (!JS_Enumerate(cx, object, &ids)) return false;
  JS::RootedValue key(cx), value(cx);
  for (size_t i = 0; i < ids.length(); ++i) {
    // A getter that throws ends the reading with false. data still holds the entries read before
    // it, so a caller must not use the list after a false result.
    if (!JS_IdToValue(cx, ids[i], &key) || !JS_GetPropertyById(cx, object, ids[i], &value))
      return false;
    data.push_back(EntryOf(cx, ArgString(cx, key), value));
  }
  return true;
}

}  // namespace

// --- The conversions of the person functions' own types ---

// Any object the spriteset conversion accepts.
template <>
struct MapArgument<Spriteset> {
  static Spriteset Get(Call& c, unsigned i) {
    Spriteset spriteset;
    // If the call has already failed, the conversion is skipped. A Spriteset is returned in either
    // case, so Refuse is the one sign of a bad object, and the caller has to test the call before
    // it uses the result.
    if (c.ok() && !SpritesetFromObject(c, c.Value(i), spriteset)) c.Refuse();
    return spriteset;
  }
  // Lends the converted value instead of copying it, so that value must live until the bound
  // method returns.
  static const Spriteset& Pass(const Spriteset& spriteset) { return spriteset; }
};

// An array; each element as the string it converts to.
template <>
struct MapArgument<std::vector<std::string>> {
  static std::vector<std::string> Get(Call& c, unsigned i) {
    JS::RootedObject array(c.cx, c.Array(i));
    std::vector<std::string> names;
    // The c.ok() test goes first, since it is what keeps StringsOf from being given the array of a
    // failed conversion.
    if (c.ok() && !StringsOf(c.cx, array, names)) c.Refuse();
    return names;
  }
  // Moves the names out, so the caller's list must not be relied on afterwards and Pass is good
  // for one use per converted argument.
  static std::vector<std::string> Pass(std::vector<std::string>& names) { return std::move(names); }
};

// An object (null: no entries); each enumerable own property an entry.
template <>
struct MapArgument<std::vector<PersonDataEntry>> {
  static std::vector<PersonDataEntry> Get(Call& c, unsigned i) {
    JS::RootedObject object(c.cx, c.Object(i));
    std::vector<PersonDataEntry> data;
    // The object has a null test of its own, which the array conversion lacks: null with c.ok()
    // still true is accepted and gives an empty list, so SetPersonData with null passes on no
    // entries at all.
    if (c.ok() && object && !EntriesOf(c.cx, object, data)) c.Refuse();
    return data;
  }
  static std::vector<PersonDataEntry> Pass(std::vector<PersonDataEntry>& data) {
    return std::move(data);
  }
};

// A new spriteset object, which takes over the use of the spriteset.
template <>
struct MapResult<LoadedSpriteset*> {
  static void Return(Call& c, LoadedSpriteset* spriteset) {
    c.ReturnObject(WrapSpriteset(c.cx, c.engine(), spriteset));
  }
};

// An object with the read-only integers x1, y1, x2 and y2.
template <>
struct MapResult<BaseRect> {
  static void Return(Call& c, const BaseRect& b) {
    JS::RootedObject base(c.cx, NewPlainObject(c.cx, kBaseClass));
    // The calls run left to right and stop at the first failure, which ends in ReturnNull;
    // ReturnObject is reached only with all four corners in place.
    if (!base || !JS_DefineProperty(c.cx, base, "x1", b.x1, kEnumerableReadOnly) ||
        !JS_DefineProperty(c.cx, base, "y1", b.y1, kEnumerableReadOnly) ||
        !JS_DefineProperty(c.cx, base, "x2", b.x2, kEnumerableReadOnly) ||
        !JS_DefineProperty(c.cx, base, "y2", b.y2, kEnumerableReadOnly))
      return c.ReturnNull();
    c.ReturnObject(base);
  }
};

// An object with one enumerable property per entry, each of its kind.
template <>
struct MapResult<std::vector<PersonDataEntry>> {
  static void Return(Call& c, const std::vector<PersonDataEntry>& data) {
    JS::RootedObject object(c.cx, NewPlainObject(c.cx, kDataClass));
    JS::RootedId id(c.cx);
    JS::RootedValue value(c.cx);
    // A name that occurs twice is defined twice and the later value stands, as the properties are
    // neither read-only nor permanent. With an empty list the body does not run and the object
    // goes out as it is, a null one included.
    for (const PersonDataEntry& entry : data)
      if (!object || !KeyId(c.cx, entry.name, &id) || !ValueOf(c.cx, entry, &value) ||
          !JS_DefinePropertyById(c.cx, object, id, value, JSPROP_ENUMERATE))
        return c.ReturnObject(nullptr);
    c.ReturnObject(object);
  }
};

// The value of its kind.
template <>
struct MapResult<PersonDataEntry> {
  static void Return(Call& c, const PersonDataEntry& entry) {
    JS::RootedValue value(c.cx);
    // When ValueOf fails, the call's result is left alone, so an empty value is not passed off as
    // the person's data.
    if (ValueOf(c.cx, entry, &value)) c.args.rval().set(value);
  }
};

namespace {

// Written by hand because one script argument feeds two parameters. A speed of 1.5 becomes
// SetPersonSpeedXY(name, 1.5, 1.5), so the person moves equally fast across and down.
void ksSetPersonSpeed(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const double speed = c.Double(1);
  if (c.ok()) MapCall<&Persons::SetPersonSpeedXY>(c, name, speed, speed);
}

// The key and the value make one entry.
void ksSetPersonValue(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), key = c.String(1);
  // Stops before EntryOf, so the third value is not converted for a call whose name or key has
  // already failed.
  if (!c.ok()) return;
  // Value hands over the raw argument. Reading it with String would lose the kind: 5 would be
  // stored as text and come back as "5".
  MapCall<&Persons::SetPersonValue>(c, name, EntryOf(c.cx, key, c.Value(2)));
}

// C++ allows an explicit specialisation only in a namespace that encloses the template, so
// MapArgument and MapResult are specialised outside the unnamed namespace, which opens again for
// the natives. They must also come before this table, whose MapFunction rows need them.
// SetPersonSpeed and SetPersonValue are Native rows with a count written by hand, which has to
// agree with the AtLeast test of the native: 2 and 3.
const NativeSpec kPersonFunctions[] = {
    // --- The list, creation and destruction ---
    MapFunction<&Persons::GetPersonList>("GetPersonList", "", "Returns the names of all persons"),
    MapFunction<&Persons::CreatePerson>(
        "CreatePerson", "name, spriteset, destroy_with_map",
        "Creates a person with spritesets/spriteset at the map's start; destroy_with_map ends it "
        "with the map"),
    MapFunction<&Persons::DestroyPerson>("DestroyPerson", "name",
                                         "Destroys the person, running its destroy script"),
    // --- Position and animation ---
    MapFunction<&Persons::SetPersonX>("SetPersonX", "name, x",
                                      "Moves the person to map x in pixels"),
    MapFunction<&Persons::SetPersonY>("SetPersonY", "name, y",
                                      "Moves the person to map y in pixels"),
    MapFunction<&Persons::SetPersonXYFloat>("SetPersonXYFloat", "name, x, y",
                                            "Moves the person to (x, y), fractions kept"),
    MapFunction<&Persons::SetPersonLayer>("SetPersonLayer", "name, layer",
                                          "Puts the person on the layer of the open map"),
    MapFunction<&Persons::GetPersonX>("GetPersonX", "name",
                                      "Returns the person's x in pixels, truncated"),
    MapFunction<&Persons::GetPersonY>("GetPersonY", "name",
                                      "Returns the person's y in pixels, truncated"),
    MapFunction<&Persons::GetPersonXFloat>("GetPersonXFloat", "name",
                                           "Returns the person's exact x"),
    MapFunction<&Persons::GetPersonYFloat>("GetPersonYFloat", "name",
                                           "Returns the person's exact y"),
    MapFunction<&Persons::GetPersonLayer>("GetPersonLayer", "name", "Returns the person's layer"),
    MapFunction<&Persons::SetPersonDirection>(
        "SetPersonDirection", "name, direction",
        "Turns the person to a direction of its spriteset (\"north\", \"southwest\" ...)"),
    MapFunction<&Persons::GetPersonDirection>("GetPersonDirection", "name",
                                              "Returns the person's direction"),
    MapFunction<&Persons::SetPersonFrame>("SetPersonFrame", "name, frame",
                                          "Shows the frame of the person's direction"),
    MapFunction<&Persons::GetPersonFrame>("GetPersonFrame", "name",
                                          "Returns the frame shown of the person's direction"),
    MapFunction<&Persons::SetPersonFrameRevert>(
        "SetPersonFrameRevert", "name, frames",
        "Makes the person go back to frame 0 after standing still for frames frames (0: never)"),
    MapFunction<&Persons::GetPersonFrameRevert>("GetPersonFrameRevert", "name",
                                                "Returns the person's frame revert delay"),
    {"SetPersonSpeed", Native<ksSetPersonSpeed>, 2, "name, speed",
     "Sets the pixels one move command moves the person, both ways"},
    MapFunction<&Persons::SetPersonSpeedXY>(
        "SetPersonSpeedXY", "name, x, y",
        "Sets the pixels one move command moves the person across and down"),
    MapFunction<&Persons::GetPersonSpeedX>("GetPersonSpeedX", "name",
                                           "Returns the person's speed across"),
    MapFunction<&Persons::GetPersonSpeedY>("GetPersonSpeedY", "name",
                                           "Returns the person's speed down"),
    MapFunction<&Persons::SetPersonScaleFactor>("SetPersonScaleFactor", "name, x, y",
                                                "Draws the person scaled by x across and y down"),
    MapFunction<&Persons::SetPersonScaleAbsolute>("SetPersonScaleAbsolute", "name, width, height",
                                                  "Draws the person at width by height pixels"),
    MapFunction<&Persons::IsPersonVisible>("IsPersonVisible", "name",
                                           "Returns whether the person is drawn"),
    MapFunction<&Persons::SetPersonVisible>("SetPersonVisible", "name, visible",
                                            "Shows or hides the person"),
    // --- Looks and data ---
    MapFunction<&Persons::GetPersonSpriteset>(
        "GetPersonSpriteset", "name",
        "Returns a spriteset object made from the person's spriteset"),
    MapFunction<&Persons::SetPersonSpriteset>("SetPersonSpriteset", "name, spriteset",
                                              "Gives the person the spriteset"),
    MapFunction<&Persons::GetPersonBase>(
        "GetPersonBase", "name",
        "Returns the person's base rectangle (x1, y1, x2, y2), which obstruction tests"),
    MapFunction<&Persons::GetPersonAngle>("GetPersonAngle", "name",
                                          "Returns the person's drawing rotation in radians"),
    MapFunction<&Persons::SetPersonAngle>("SetPersonAngle", "name, angle",
                                          "Draws the person rotated by angle radians"),
    MapFunction<&Persons::SetPersonMask>("SetPersonMask", "name, color",
                                         "Tints the person with the colour"),
    MapFunction<&Persons::GetPersonMask>("GetPersonMask", "name",
                                         "Returns the person's tint colour"),
    MapFunction<&Persons::GetPersonData>(
        "GetPersonData", "name",
        "Returns the person's data as an object, with num_frames, num_directions, width, height, "
        "leader and destroy_with_map"),
    MapFunction<&Persons::SetPersonData>("SetPersonData", "name, data",
                                         "Replaces the person's data with the object's properties"),
    MapFunction<&Persons::GetPersonValue>(
        "GetPersonValue", "name, key", "Returns one value of the person's data (\"\" when absent)"),
    {"SetPersonValue", Native<ksSetPersonValue>, 3, "name, key, value",
     "Sets one value of the person's data"},
    // --- Obstruction and following ---
    MapFunction<&Persons::IgnorePersonObstructions>(
        "IgnorePersonObstructions", "name, ignore",
        "Lets the person walk through other persons, or not"),
    MapFunction<&Persons::IsIgnoringPersonObstructions>(
        "IsIgnoringPersonObstructions", "name",
        "Returns whether the person walks through other persons"),
    MapFunction<&Persons::IgnoreTileObstructions>(
        "IgnoreTileObstructions", "name, ignore",
        "Lets the person walk through obstructing tiles and lines, or not"),
    MapFunction<&Persons::IsIgnoringTileObstructions>(
        "IsIgnoringTileObstructions", "name",
        "Returns whether the person walks through obstructing tiles"),
    MapFunction<&Persons::GetPersonIgnoreList>(
        "GetPersonIgnoreList", "name", "Returns the names of the persons this one walks through"),
    MapFunction<&Persons::SetPersonIgnoreList>(
        "SetPersonIgnoreList", "name, names",
        "Sets the names of the persons this one walks through"),
    MapFunction<&Persons::GetObstructingTile>(
        "GetObstructingTile", "name, x, y",
        "Returns the tile that would block the person at (x, y), or -1"),
    MapFunction<&Persons::GetObstructingPerson>(
        "GetObstructingPerson", "name, x, y",
        "Returns the name of the person that would block the person at (x, y), or \"\""),
    MapFunction<&Persons::IsPersonObstructed>(
        "IsPersonObstructed", "name, x, y",
        "Returns whether the person would be blocked at (x, y)"),
    MapFunction<&Persons::FollowPerson>(
        "FollowPerson", "name, leader, distance",
        "Makes the person walk distance steps behind the leader; leader \"\" stops it"),
    // --- Scripts and commands ---
    MapFunction<&Persons::SetPersonScript>(
        "SetPersonScript", "name, type, script",
        "Sets the person's script of the type (SCRIPT_ON_CREATE ...)"),
    MapFunction<&Persons::CallPersonScript>("CallPersonScript", "name, type",
                                            "Runs the person's script of the type"),
    MapFunction<&Persons::SetDefaultPersonScript>(
        "SetDefaultPersonScript", "type, script",
        "Sets the script of the type that runs for every person"),
    MapFunction<&Persons::GetCurrentPerson>(
        "GetCurrentPerson", "", "Returns the name of the person whose script is running"),
    MapFunction<&Persons::QueuePersonCommand>(
        "QueuePersonCommand", "name, command, immediate",
        "Adds a command (COMMAND_MOVE_EAST ...) to the person's queue; immediate ones do not end "
        "its turn"),
    MapFunction<&Persons::QueuePersonScript>("QueuePersonScript", "name, script, immediate",
                                             "Adds a script to run to the person's command queue"),
    MapFunction<&Persons::ClearPersonCommands>("ClearPersonCommands", "name",
                                               "Empties the person's command queue"),
    MapFunction<&Persons::IsCommandQueueEmpty>(
        "IsCommandQueueEmpty", "name", "Returns whether the person's command queue is empty"),
};

}  // namespace

// The table must be passed as the array itself, since its length is not stated anywhere else.
bool RegisterPersonsFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonFunctions);
}

// Points the reference at the rows that are registered, so help text edited in the table changes
// here too. A const at namespace scope is local to its file unless an earlier declaration makes it
// extern, so other files can use this one only through such a declaration in a header included
// above.
const GroupReference kPersonsReference = {
    "Persons",
    "Persons are named sprites on the map: the player, townsfolk, doors; positions are map pixels "
    "of the base centre. With their looks, data, obstruction, following, scripts and commands",
    kPersonFunctions,
    {},
};

}  // namespace kestal
