// Person functions for the person's looks and data: spriteset, base, angle,
// mask, and the data entries with their kinds. SetPersonSpriteset takes any
// object the spriteset conversion accepts (a spriteset object, or a plain
// object with the same properties). The spriteset, base and angle functions
// report an unknown name with "Could not find person '<name>'".
#include <js/PropertyAndElement.h>

#include <cstdint>

#include "formats/Spriteset.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"
#include "script/api/PersonCalls.h"
#include "script/api/Spritesets.h"

namespace kestal {
namespace {

const JSClass kBaseClass = PlainClass("base");
const JSClass kDataClass = PlainClass("object");

// Runs operation on the current map engine and turns its false into the not-found message. Having
// no map engine gives that same message, and a requested stop suppresses it, so a caller must go
// by the returned bool and not by whether an error was raised.
template <class F>
bool WithNamedPerson(Call& c, const std::string& name, F operation) {
  MapEngine* map = c.engine().GetMapEngine();
  if (map && operation(*map)) return true;
  if (!c.engine().StopRequested()) c.Errorf("Could not find person '%s'", name.c_str());
  return false;
}

// --- Data entries and script values ---

PersonDataEntry EntryOf(JSContext* cx, const std::string& key, JS::HandleValue v) {
  PersonDataEntry entry;
  entry.name = key;
  // Integers are tested first because isNumber also holds for them and would turn each into a
  // double. So 3 is kept as kInteger, while 2.5, or 3000000000, which is too large for an int32,
  // goes to the kDouble branch.
  if (IsInt32Value(v)) {  // any other number is a double
    entry.kind = PersonDataEntry::kInteger;
    entry.number = v.toNumber();
  } else if (v.isNumber()) {
    entry.kind = PersonDataEntry::kDouble;
    entry.number = v.toNumber();
  } else if (v.isBoolean()) {
    entry.kind = PersonDataEntry::kBoolean;
    entry.number = v.toBoolean() ? 1 : 0;
  } else {
    // Whatever is left, such as a string, null or an object, is stored as text, so null does not
    // come back as null. The kind is not set here: the round trip through ValueOf relies on
    // PersonDataEntry starting out as kString.
    entry.text = ArgString(cx, v);
  }
  return entry;
}

bool ValueOf(JSContext* cx, const PersonDataEntry& entry, JS::MutableHandleValue v) {
  switch (entry.kind) {
    case PersonDataEntry::kInteger:
      // Entries from EntryOf hold a number that was an int32, so the cast gives it back exactly. A
      // kInteger entry made elsewhere must stay in that range as well, since converting a larger
      // floating value is undefined in C++.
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
  // Text is the one kind that allocates and so can fail. The size is passed so that a zero byte
  // inside the text does not cut it short.
  JSString* text = JS_NewStringCopyN(cx, entry.text.data(), entry.text.size());
  if (!text) return false;
  v.setString(text);
  return true;
}

// Keys are taken byte for byte, so any name a script used comes back.
bool KeyId(JSContext* cx, const std::string& key, JS::MutableHandleId id) {
  JS::RootedString text(cx, JS_NewStringCopyN(cx, key.data(), key.size()));
  return text && JS_StringToId(cx, text, id);
}

JSObject* DataObject(JSContext* cx, const std::vector<PersonDataEntry>& data) {
  JS::RootedObject object(cx, NewPlainObject(cx, kDataClass));
  JS::RootedId id(cx);
  JS::RootedValue value(cx);
  for (const PersonDataEntry& entry : data) {
    // A null object is caught here on the first entry; with no entries the loop is skipped and the
    // null goes out through the last return. Either way the caller sees null and not a partly
    // filled object.
    if (!object || !KeyId(cx, entry.name, &id) || !ValueOf(cx, entry, &value) ||
        !JS_DefinePropertyById(cx, object, id, value, JSPROP_ENUMERATE))
      return nullptr;
  }
  return object;
}

// Every enumerable own property of object; false when reading one fails.
bool EntriesOf(JSContext* cx, JS::HandleObject object, std::vector<PersonDataEntry>& data) {
  // The ids are rooted because reading a property can run a script getter, and with it the garbage
  // collector.
  JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
  if (!JS_Enumerate(cx, object, &ids)) return false;
  JS::RootedValue key(cx), value(cx);
  for (size_t i = 0; i < ids.length(); ++i) {
    if (!JS_IdToValue(cx, ids[i], &key) || !JS_GetPropertyById(cx, object, ids[i], &value))
      return false;
    // An array index comes as an integer id, so the key passes through ArgString too: element 0 is
    // stored under the name "0".
    data.push_back(EntryOf(cx, ArgString(cx, key), value));
  }
  return true;
}

// --- Natives ---

void ksGetPersonSpriteset(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  LoadedSpriteset* spriteset = nullptr;
  if (c.ok() &&
      WithNamedPerson(c, name, [&](MapEngine& m) { return m.GetPersonSpriteset(name, spriteset); }))
    c.ReturnObject(WrapSpriteset(c.cx, c.engine(), spriteset));
}

void ksSetPersonSpriteset(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  Spriteset spriteset;
  // The object is converted before the person is looked up. If that fails, the person keeps its
  // spriteset and an unknown name goes unreported.
  if (!c.ok() || !SpritesetFromObject(c, c.Value(1), spriteset)) return;
  WithNamedPerson(c, name, [&](MapEngine& m) { return m.SetPersonSpriteset(name, spriteset); });
}

void ksGetPersonBase(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  BaseRect b;
  if (!c.ok() || !WithNamedPerson(c, name, [&](MapEngine& m) { return m.GetPersonBase(name, b); }))
    return;
  JS::RootedObject base(c.cx, NewPlainObject(c.cx, kBaseClass));
  // The chain stops at the first property that cannot be defined, so a rectangle with only some of
  // its corners is not returned.
  if (!base || !JS_DefineProperty(c.cx, base, "x1", b.x1, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, base, "y1", b.y1, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, base, "x2", b.x2, kEnumerableReadOnly) ||
      !JS_DefineProperty(c.cx, base, "y2", b.y2, kEnumerableReadOnly))
    return c.ReturnNull();
  c.ReturnObject(base);
}

void ksGetPersonAngle(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  double angle = 0;
  if (c.ok() &&
      WithNamedPerson(c, name, [&](MapEngine& m) { return m.GetPersonAngle(name, angle); }))
    c.ReturnDouble(angle);
}

void ksSetPersonAngle(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  const double angle = c.Double(1);
  if (c.ok()) WithNamedPerson(c, name, [&](MapEngine& m) { return m.SetPersonAngle(name, angle); });
}

void ksGetPersonMask(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  RGBA mask{};
  // This goes through WithMap, so a failure does not get the not-found text of WithNamedPerson.
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetPersonMask(name, mask); }))
    c.ReturnObject(WrapColor(c.cx, mask));
}

void ksGetPersonData(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  std::vector<PersonDataEntry> data;
  // The script gets a copy built from the local list; changing it does not touch the person until
  // it is passed to SetPersonData.
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetPersonData(name, data); }))
    c.ReturnObject(DataObject(c.cx, data));
}

void ksSetPersonData(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0);
  JS::RootedObject object(c.cx, c.Object(1));
  std::vector<PersonDataEntry> data;
  if (!c.ok()) return;
  // A null object with c.ok() still true skips the reading and leaves data empty, so the person is
  // given an empty list. When reading fails midway, the entries gathered so far are dropped and
  // the person's data stays as it was.
  if (object && !EntriesOf(c.cx, object, data)) return;  // the pending exception reports
  WithMap(c, [&](MapEngine& m) { return m.SetPersonData(name, std::move(data)); });
}

void ksGetPersonValue(Call& c) {
  if (!c.AtLeast(2)) return;
  const std::string name = c.String(0), key = c.String(1);
  PersonDataEntry entry;
  JS::RootedValue value(c.cx);
  if (c.ok() && WithMap(c, [&](MapEngine& m) { return m.GetPersonValue(name, key, entry); }) &&
      ValueOf(c.cx, entry, &value))
    c.args.rval().set(value);
}

void ksSetPersonValue(Call& c) {
  if (!c.AtLeast(3)) return;
  const std::string name = c.String(0), key = c.String(1);
  if (!c.ok()) return;
  // The raw value is passed on because EntryOf picks the kind from the value's own type;
  // converting it with String first would turn each value into text.
  PersonDataEntry entry = EntryOf(c.cx, key, c.Value(2));
  WithMap(c, [&](MapEngine& m) { return m.SetPersonValue(name, std::move(entry)); });
}

// The count in a row is written by hand and matches the AtLeast test of its native, for example 3
// for ksSetPersonValue. SetPersonMask is a plain set of one value, so it uses the ksPersonSet
// template, which tests for 2.
const NativeSpec kPersonLooksFunctions[] = {
    {"GetPersonSpriteset", Native<ksGetPersonSpriteset>, 1, "name",
     "Returns a spriteset object made from the person's spriteset"},
    {"SetPersonSpriteset", Native<ksSetPersonSpriteset>, 2, "name, spriteset",
     "Gives the person the spriteset"},
    {"GetPersonBase", Native<ksGetPersonBase>, 1, "name",
     "Returns the person's base rectangle (x1, y1, x2, y2), which obstruction tests"},
    {"GetPersonAngle", Native<ksGetPersonAngle>, 1, "name",
     "Returns the person's drawing rotation in radians"},
    {"SetPersonAngle", Native<ksSetPersonAngle>, 2, "name, angle",
     "Draws the person rotated by angle radians"},
    {"SetPersonMask", Native<ksPersonSet<RGBA, &MapEngine::SetPersonMask>>, 2, "name, color",
     "Tints the person with the colour"},
    {"GetPersonMask", Native<ksGetPersonMask>, 1, "name", "Returns the person's tint colour"},
    {"GetPersonData", Native<ksGetPersonData>, 1, "name",
     "Returns the person's data as an object, with num_frames, num_directions, width, height, "
     "leader and destroy_with_map"},
    {"SetPersonData", Native<ksSetPersonData>, 2, "name, data",
     "Replaces the person's data with the object's properties"},
    {"GetPersonValue", Native<ksGetPersonValue>, 2, "name, key",
     "Returns one value of the person's data (\"\" when absent)"},
    {"SetPersonValue", Native<ksSetPersonValue>, 3, "name, key, value",
     "Sets one value of the person's data"},
};

}  // namespace

bool RegisterPersonLooksFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kPersonLooksFunctions);
}

const GroupReference kPersonLooksReference = {
    "Persons' looks and data",
    "Spritesets, rotation, tint and free data of persons",
    kPersonLooksFunctions,
    {},
};

}  // namespace kestal
