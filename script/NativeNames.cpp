/*
 * Finds a native's script name by comparing its function pointer with each group's table entries
 * in turn; the first match wins.
 */
#include "script/NativeNames.h"

#include "script/api/Reference.h"

namespace kestal {
namespace {

// A listed group Drawing becomes &kDrawingReference, so each group needs such an object.
const GroupReference* const kGroups[] = {
#define KESTAL_GROUP_REFERENCE(name) &k##name##Reference,
    KESTAL_SCRIPT_GROUPS(KESTAL_GROUP_REFERENCE)
#undef KESTAL_GROUP_REFERENCE
};

}  // namespace

const ConstTable<const GroupReference*> kGroupReferences = kGroups;

std::string NativeName(JSNative native) {
  for (const GroupReference* group : kGroupReferences) {
    for (const NativeSpec& spec : group->functions)
      if (spec.native == native) return std::string(spec.name) + "()";
    // Method "play" of class "sound" gives "sound.play()".
    for (const ClassReference& cls : group->classes)
      for (const NativeSpec& spec : cls.methods)
        if (spec.native == native) return std::string(cls.cls->name) + "." + spec.name + "()";
  }
  // Still reads well in the guard's "It is inside %s."
  return "a native call";
}

}  // namespace kestal
