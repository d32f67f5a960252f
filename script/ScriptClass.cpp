// Objects with native records or values: the shared finalizer, the late
// definition of their own properties, the record lookup and object creation.
#include "script/ScriptClass.h"

#include <js/Array.h>
#include <js/MemoryFunctions.h>
#include <js/Proxy.h>

namespace kestal {
namespace {

// Joins a JavaScript object to its native state through two reserved slots, one for the record or
// value, one for the properties still to be defined. NewRecordObject and NewValueObject fill them;
// the first property lookup or key listing empties the second and defines the whole set, using
// function objects shared through the host. GetAnyRecord leads from an object back to its record,
// and FinalizeRecord deletes the record with its object.
ScriptRecord* SlotRecord(JSObject* object) {
  return JS::GetMaybePtrFromReservedSlot<ScriptRecord>(object, kStateSlot);
}

constexpr JS::MemoryUse kRecordMemory = JS::MemoryUse::Embedding1;

void FinalizeRecord(JS::GCContext*, JSObject* object) {
  ScriptRecord* record = SlotRecord(object);
  if (!record) return;
  // Must precede the delete, since the amount to withdraw is stored in the record.
  ForgetHeldMemory(object, record);
  delete record;
}

bool DefineTables(JSContext* cx, JS::HandleObject object, const OwnProperties& own) {
  ScriptHost& host = ScriptHost::From(cx);
  JS::RootedId name(cx);
  if (own.methods.size) {
    const ScriptHost::SharedFunctions* shared = host.Functions(own.methods.items, own.methods.size);
    if (!shared) return false;
    for (unsigned i = 0; i < own.methods.size; ++i) {
      name = shared->names[i];
      if (!JS_DefinePropertyById(cx, object, name, *shared->functions[i], JSPROP_RESOLVING))
        return false;
    }
  }
  if (own.accessors.size) {
    const ScriptHost::SharedFunctions* shared =
        host.Functions(own.accessors.items, own.accessors.size);
    if (!shared) return false;
    // Entries go in pairs named after the getter: with 8 entries, i takes 0, 2, 4 and 6 and four
    // properties result.
    for (unsigned i = 0; i + 1 < own.accessors.size; i += 2) {
      name = shared->names[i];
      if (!JS_DefinePropertyById(cx, object, name, *shared->functions[i],
                                 *shared->functions[i + 1],
                                 own.accessor_attributes | JSPROP_RESOLVING))
        return false;
    }
  }
  return true;
}

// The own properties still to come, or null once they are defined.
const OwnProperties* Pending(JSObject* object) {
  const JS::Value& slot = JS::GetReservedSlot(object, kOwnSlot);
  return slot.isUndefined() ? nullptr : static_cast<const OwnProperties*>(slot.toPrivate());
}

// Defines the object's own properties once. The slot is cleared first, so
// the definitions made from the record do not come back here.
bool DefineOwnProperties(JSContext* cx, JS::HandleObject object) {
  const OwnProperties* own = Pending(object);
  if (!own) return true;
  JS::SetReservedSlot(object, kOwnSlot, JS::UndefinedValue());
  // The table pointer outlives the cleared slot because it refers to a constant of the class. The
  // define hook runs last, so its properties follow those of the tables.
  return DefineTables(cx, object, *own) && (!own->define || own->define(cx, object));
}

// Any lookup on an object whose properties are still to come defines them
// all, so their order never depends on which property a script asked for.
bool ResolveOwnProperty(JSContext* cx, JS::HandleObject object, JS::HandleId id, bool* resolved) {
  *resolved = false;
  if (!Pending(object)) return true;
  // An unknown name still defines the whole set but leaves resolved false, so the engine goes on
  // to the prototype.
  return DefineOwnProperties(cx, object) && JS_AlreadyHasOwnPropertyById(cx, object, id, resolved);
}

// With a null table the slot stays undefined, which Pending reads as nothing left to define.
void SetPending(JSObject* object, const OwnProperties* own) {
  if (own) JS::SetReservedSlot(object, kOwnSlot, JS::PrivateValue(const_cast<OwnProperties*>(own)));
}

}  // namespace

// Withdraws the old amount before adding the new: growth from 1000 to 4000 bytes removes 1000,
// then adds 4000. told_bytes must hold exactly what was added, because ForgetHeldMemory removes
// that number.
void TellHeldMemory(JSObject* object, ScriptRecord* record) {
  const size_t held = record->HeldBytes();
  if (held == record->told_bytes) return;
  ForgetHeldMemory(object, record);
  if (held) JS::AddAssociatedMemory(object, held, kRecordMemory);
  record->told_bytes = held;
}

void ForgetHeldMemory(JSObject* object, ScriptRecord* record) {
  if (record->told_bytes) JS::RemoveAssociatedMemory(object, record->told_bytes, kRecordMemory);
  record->told_bytes = 0;
}

// The address of this table also marks record classes: GetAnyRecord compares it, so a class with a
// table of its own would not be recognised.
const JSClassOps kRecordClassOps = {
    nullptr, nullptr,        DefineOwnProperties, nullptr, ResolveOwnProperty,
    nullptr, FinalizeRecord, nullptr,             nullptr, nullptr};

const JSClassOps kValueClassOps = {nullptr, nullptr, DefineOwnProperties, nullptr,
                                   ResolveOwnProperty, nullptr, nullptr, nullptr,
                                   nullptr, nullptr};

const char kRecordProxyFamily = 0;

ScriptRecord* GetAnyRecord(JSObject* object) {
  const JSClass* cls = JS::GetClass(object);
  if (cls->cOps == &kRecordClassOps) return SlotRecord(object);
  // The family is checked before the slot is read, because slot 0 of a foreign proxy may hold
  // something else. Callers still have to compare the magic.
  if (js::IsProxy(object) && js::GetProxyHandler(object)->family() == &kRecordProxyFamily) {
    const JS::Value& slot = js::GetProxyReservedSlot(object, 0);
    return slot.isUndefined() ? nullptr : static_cast<ScriptRecord*>(slot.toPrivate());
  }
  return nullptr;
}

JSObject* NewRecordObject(JSContext* cx, const JSClass& cls, std::unique_ptr<ScriptRecord> record,
                          const OwnProperties* own) {
  JSObject* object = JS_NewObject(cx, &cls);
  if (!object) return nullptr;
  // Ownership passes only once the object exists; before that, the unique_ptr deletes the record
  // on the early return.
  ScriptRecord* attached = record.release();
  JS::SetReservedSlot(object, kStateSlot, JS::PrivateValue(attached));
  SetPending(object, own);
  TellHeldMemory(object, attached);
  return object;
}

// The value is not rooted while JS_NewObject may collect, so it must not refer to a string, an
// object or another collected thing.
JSObject* NewValueObject(JSContext* cx, const JSClass& cls, JS::Value value,
                         const OwnProperties* own) {
  JSObject* object = JS_NewObject(cx, &cls);
  if (!object) return nullptr;
  JS::SetReservedSlot(object, kStateSlot, value);
  SetPending(object, own);
  return object;
}

JSObject* NewPlainObject(JSContext* cx, const JSClass& cls) { return JS_NewObject(cx, &cls); }

JSObject* NewStringArray(JSContext* cx, const std::vector<std::string>& texts) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, texts.size()));
  if (!array) return nullptr;
  JS::RootedValue item(cx);
  for (size_t i = 0; i < texts.size(); ++i) {
    JSString* text = JS_NewStringCopyN(cx, texts[i].data(), texts[i].size());
    if (!text) return nullptr;
    // The rooted item keeps the new string alive while JS_SetElement allocates.
    item.setString(text);
    if (!JS_SetElement(cx, array, uint32_t(i), item)) return nullptr;
  }
  return array;
}

}  // namespace kestal
