// The function reference's view of the bindings. Every group file of
// script/api/ ends with one GroupReference, k<Name>Reference for its X(Name)
// in Groups.h: a title, its function table and the classes of the objects its
// functions make, each with its method and accessor tables. The constants
// come in groups from Constants.cpp. The program function_reference
// (script/reference_main.cpp) writes it all to docs/functions.md at build
// time. It is constant data that games never read.
#pragma once

#include <js/Class.h>

#include "script/Args.h"
#include "script/api/Groups.h"

namespace kestal {

struct ClassReference {
  const JSClass* cls;  // its name is the one the reference shows
  const char* summary;  // what the object is, with its data properties
  NativeTable methods;
  NativeTable accessors;  // (getter, setter) pairs, as OwnProperties has them
};

using ClassList = ConstTable<ClassReference>;

struct GroupReference {
  const char* title;
  const char* summary;  // a line under the title
  NativeTable functions;
  ClassList classes;
};

#define KESTAL_DECLARE_REFERENCE(name) extern const GroupReference k##name##Reference;
KESTAL_SCRIPT_GROUPS(KESTAL_DECLARE_REFERENCE)
#undef KESTAL_DECLARE_REFERENCE

// A constant with its line in the reference; the key codes have none of
// their own, their group's summary says what they are.
struct ScriptConstant {
  const char* name;
  int value;
  const char* summary;
};

struct ConstantGroup {
  const char* title;
  const char* summary;
  ConstTable<ScriptConstant> constants;
};

// Every group, in Groups.h's order.
extern const ConstTable<const GroupReference*> kGroupReferences;

// Every constant, in the order the host defines them.
extern const ConstTable<ConstantGroup> kConstantGroups;

}  // namespace kestal
