// Objects with native records: the shared finalizer, the record lookup and
// object creation with the class's methods on the object itself.
#include "script/ScriptClass.h"

#include <js/Array.h>
#include <js/MemoryFunctions.h>
#include <js/Proxy.h>

namespace kestal {
namespace {

constexpr JS::MemoryUse kRecordMemory = JS::MemoryUse::Embedding1;

void FinalizeRecord(JS::GCContext*, JSObject* object) {
  ScriptRecord* record = JS::GetMaybePtrFromReservedSlot<ScriptRecord>(object, 0);
  if (!record) return;
  ForgetHeldMemory(object, record);
  delete record;
}

}  // namespace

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

const JSClassOps kRecordClassOps = {nullptr, nullptr,        nullptr, nullptr, nullptr,
                                    nullptr, FinalizeRecord, nullptr, nullptr, nullptr};

const char kRecordProxyFamily = 0;

ScriptRecord* GetAnyRecord(JSObject* object) {
  const JSClass* cls = JS::GetClass(object);
  if (cls->cOps == &kRecordClassOps)
    return JS::GetMaybePtrFromReservedSlot<ScriptRecord>(object, 0);
  if (js::IsProxy(object) && js::GetProxyHandler(object)->family() == &kRecordProxyFamily) {
    const JS::Value& slot = js::GetProxyReservedSlot(object, 0);
    return slot.isUndefined() ? nullptr : static_cast<ScriptRecord*>(slot.toPrivate());
  }
  return nullptr;
}

JSObject* NewRecordObject(JSContext* cx, const JSClass& cls, std::unique_ptr<ScriptRecord> record,
                          NativeTable methods) {
  JS::RootedObject object(cx, JS_NewObject(cx, &cls));
  if (!object) return nullptr;
  if (methods.size) {
    const ScriptHost::SharedFunctions* shared =
        ScriptHost::From(cx).Functions(methods.specs, methods.size);
    if (!shared) return nullptr;
    JS::RootedId name(cx);
    for (unsigned i = 0; i < methods.size; ++i) {
      name = shared->names[i];
      if (!JS_DefinePropertyById(cx, object, name, *shared->functions[i], 0)) return nullptr;
    }
  }
  ScriptRecord* attached = record.release();
  JS::SetReservedSlot(object, 0, JS::PrivateValue(attached));
  TellHeldMemory(object, attached);
  return object;
}

bool DefineAccessors(JSContext* cx, JS::HandleObject object, NativeTable pairs, unsigned attrs) {
  const ScriptHost::SharedFunctions* shared =
      ScriptHost::From(cx).Functions(pairs.specs, pairs.size);
  if (!shared) return false;
  JS::RootedId name(cx);
  for (unsigned i = 0; i + 1 < pairs.size; i += 2) {
    name = shared->names[i];
    if (!JS_DefinePropertyById(cx, object, name, *shared->functions[i], *shared->functions[i + 1],
                               attrs))
      return false;
  }
  return true;
}

JSObject* NewPlainObject(JSContext* cx, const JSClass& cls) { return JS_NewObject(cx, &cls); }

JSObject* NewStringArray(JSContext* cx, const std::vector<std::string>& texts) {
  JS::RootedObject array(cx, JS::NewArrayObject(cx, texts.size()));
  if (!array) return nullptr;
  JS::RootedValue item(cx);
  for (size_t i = 0; i < texts.size(); ++i) {
    JSString* text = JS_NewStringCopyN(cx, texts[i].data(), texts[i].size());
    if (!text) return nullptr;
    item.setString(text);
    if (!JS_SetElement(cx, array, uint32_t(i), item)) return nullptr;
  }
  return array;
}

}  // namespace kestal
