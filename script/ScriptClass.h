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
// Own properties come late: the class's methods, accessors and the
// properties made from the record (OwnProperties) are defined together, in
// that order, the first time anything looks at the object's properties
// (a get, set, define, delete, "in", a key listing, freezing). So a script
// sees them as if they had been there from the start, while an object that
// is only made and passed to natives (most colours) never pays for them.
//
//   struct SoundRecord : ScriptRecord {
//     static constexpr uint32_t kMagic = 0x7A5E371A;
//     static constexpr const char* kBinding = "ksSound";
//     SoundRecord() : ScriptRecord(kMagic) {}
//     ~SoundRecord() override;               // releases the streams
//     std::shared_ptr<SoundStream> sound;
//   };
//   const JSClass kSoundClass = RecordClass("sound");
//   const NativeSpec kSoundMethods[] = {
//       {"play", Native<ksSoundPlay>, 1, "repeat", "Starts playing"}, ...};
//   const OwnProperties kSoundProperties{kSoundMethods};
//   JSObject* WrapSound(JSContext* cx, ...) {
//     auto record = std::make_unique<SoundRecord>();
//     ...
//     return NewRecordObject(cx, kSoundClass, std::move(record), &kSoundProperties);
//   }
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

struct ScriptRecord;

// The own properties of a class's objects.
struct OwnProperties {
  NativeTable methods;    // function properties, writable and configurable
  NativeTable accessors;  // (getter, setter) pairs: entry 2k is property k's getter
  unsigned accessor_attributes = 0;
  // Properties made from the object's record, defined after the tables.
  bool (*define)(JSContext* cx, JS::HandleObject object) = nullptr;
};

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

// Reserved slots: the record (or a value object's value), then the class's
// OwnProperties as a private pointer until they have been defined.
constexpr uint32_t kStateSlot = 0, kOwnSlot = 1;

// Both define the own properties when they are first looked at; the record
// classes' also finalize on the main thread (records release driver images
// and files).
extern const JSClassOps kRecordClassOps;
extern const JSClassOps kValueClassOps;

constexpr JSClass RecordClass(const char* name) {
  return JSClass{name,
                 JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
                 &kRecordClassOps,
                 nullptr,
                 nullptr,
                 nullptr};
}
// Objects whose whole state is one value in the state slot (colours). With
// no record and no finalizer the JavaScript engine makes them in its young
// generation, where one dropped right after drawing costs next to nothing.
constexpr JSClass ValueClass(const char* name) {
  return JSClass{name, JSCLASS_HAS_RESERVED_SLOTS(2), &kValueClassOps, nullptr, nullptr, nullptr};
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

// Creates an object of cls with the record attached and own (a constant of
// the class, or null for none) as its own properties to come. The function
// objects of the tables are shared by every object of the host. Null (and
// the record deleted) when the object cannot be made.
JSObject* NewRecordObject(JSContext* cx, const JSClass& cls, std::unique_ptr<ScriptRecord> record,
                          const OwnProperties* own = nullptr);
// The same for a value class: value goes into the state slot.
JSObject* NewValueObject(JSContext* cx, const JSClass& cls, JS::Value value,
                         const OwnProperties* own);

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
