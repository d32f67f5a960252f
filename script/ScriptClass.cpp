// Objects with native records: the shared finalizer, the record lookup and
// object creation with the class's methods on the object itself.
#include "script/ScriptClass.h"

#include <js/Proxy.h>

namespace kestal {
namespace {

void FinalizeRecord(JS::GCContext*, JSObject* object) {
  delete JS::GetMaybePtrFromReservedSlot<ScriptRecord>(object, 0);
}

}  // namespace

const JSClassOps kRecordClassOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizeRecord, nullptr, nullptr,
    nullptr};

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
  ScriptHost& host = ScriptHost::From(cx);
  for (unsigned i = 0; i < methods.size; ++i) {
    JS::RootedObject fn(cx, host.MethodFunction(methods.specs, i));
    if (!fn || !JS_DefineProperty(cx, object, methods.specs[i].name, fn, 0)) return nullptr;
  }
  JS::SetReservedSlot(object, 0, JS::PrivateValue(record.release()));
  return object;
}

bool DefineAccessors(JSContext* cx, JS::HandleObject object, NativeTable pairs, unsigned attrs) {
  ScriptHost& host = ScriptHost::From(cx);
  for (unsigned i = 0; i + 1 < pairs.size; i += 2) {
    JS::RootedObject getter(cx, host.MethodFunction(pairs.specs, i));
    JS::RootedObject setter(cx, host.MethodFunction(pairs.specs, i + 1));
    if (!getter || !setter ||
        !JS_DefineProperty(cx, object, pairs.specs[i].name, getter, setter, attrs))
      return false;
  }
  return true;
}

JSObject* NewPlainObject(JSContext* cx, const JSClass& cls) { return JS_NewObject(cx, &cls); }

}  // namespace kestal
