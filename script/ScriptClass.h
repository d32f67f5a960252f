// The class pattern of script objects that carry a native record.
//
// A record is a ScriptRecord subclass whose first field is the class's magic
// number; it lives in reserved slot 0 of its object and is deleted by the
// shared finalizer, so the record's destructor releases what it owns. Every
// receiver and typed-argument check compares the magic before using it.
//
// A record that holds native memory (pixels, bytes, samples) says how much in
// HeldBytes, and the collector is told: when the object is made, after every
// method called on it (a method may resize what it holds) and, withdrawn, in
// the finalizer. So dropped objects holding much are collected under memory
// pressure, not only when the script heap itself fills.
//
//   struct SoundRecord : ScriptRecord {
//     static constexpr uint32_t kMagic = 0x7A5E371A;
//     static constexpr const char* kBinding = "ksSound";
//     SoundRecord() : ScriptRecord(kMagic) {}
//     ~SoundRecord() override;               // releases the streams
//     std::shared_ptr<SoundStream> sound;
//   };
//   const JSClass kSoundClass = RecordClass("sound");
//   const NativeSpec kSoundMethods[] = {{"play", Native<ksSoundPlay>, 1}, ...};
//   JSObject* WrapSound(JSContext* cx, ...) {
//     auto record = std::make_unique<SoundRecord>();
//     ...
//     return NewRecordObject(cx, kSoundClass, std::move(record), kSoundMethods);
//   }
// then define creation-time properties on the result (when not null).
#pragma once

#include <js/Class.h>
#include <jsapi.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Args.h"

namespace kestal {

struct ScriptRecord {
  explicit ScriptRecord(uint32_t magic_number) : magic(magic_number) {}
  virtual ~ScriptRecord() = default;
  virtual size_t HeldBytes() const { return 0; }
  const uint32_t magic;
  size_t told_bytes = 0;  // what the collector was last told
};

// Tells the collector what the record of object holds now; TellHeldMemory
// again after a change, ForgetHeldMemory in the finalizer.
void TellHeldMemory(JSObject* object, ScriptRecord* record);
void ForgetHeldMemory(JSObject* object, ScriptRecord* record);

// Finalizes on the main thread: records release driver images and files.
extern const JSClassOps kRecordClassOps;

constexpr JSClass RecordClass(const char* name) {
  return JSClass{name,
                 JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                 &kRecordClassOps,
                 nullptr,
                 nullptr,
                 nullptr};
}
// Objects without a record ("object", "base").
constexpr JSClass PlainClass(const char* name) {
  return JSClass{name, 0, nullptr, nullptr, nullptr, nullptr};
}

// A class whose objects must be proxies (custom element access) uses this
// handler family and keeps its record in proxy reserved slot 0.
extern const char kRecordProxyFamily;

// The record of one of our objects, or null for any other object.
ScriptRecord* GetAnyRecord(JSObject* object);

template <class R>
R* GetRecord(JSObject* object) {
  ScriptRecord* record = object ? GetAnyRecord(object) : nullptr;
  return record && record->magic == R::kMagic ? static_cast<R*>(record) : nullptr;
}

// Creates an object of cls with the methods defined on the object itself and
// the record attached. Null (and the record deleted) when anything fails.
JSObject* NewRecordObject(JSContext* cx, const JSClass& cls, std::unique_ptr<ScriptRecord> record,
                          NativeTable methods = {});

// Defines accessor properties from a table of (getter, setter) pairs: entry
// 2k is property k's getter, entry 2k + 1 its setter, both named after it.
// The function objects are shared by every object of the host, so this
// allocates no functions per object.
bool DefineAccessors(JSContext* cx, JS::HandleObject object, NativeTable pairs, unsigned attrs);

// An object of a class without a record.
JSObject* NewPlainObject(JSContext* cx, const JSClass& cls);

// An array of the texts, one character per byte; null when it cannot be made.
JSObject* NewStringArray(JSContext* cx, const std::vector<std::string>& texts);

// Attribute sets of creation-time properties.
constexpr unsigned kReadOnlyPermanent = JSPROP_READONLY | JSPROP_PERMANENT;
constexpr unsigned kEnumerableReadOnly = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;

// A record's object lives only while the script holds it; a native that
// needs the object itself (spriteset images) keeps it in a property.

}  // namespace kestal
