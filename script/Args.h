// Writing a native: argument conversion, the checks and their messages.
//
// A native is a function `void ksName(Call& c)` wrapped by Native<ksName>,
// which turns a C++ exception into a script error and returns success
// exactly while the stop flag is clear. Inside, work in this order:
//   1. methods: the receiver  (c.Receiver<Record>(), "called on invalid object")
//   2. the count              (c.AtLeast(n), "called with less than n parameters")
//   3. screen drawing only:   if (c.SkipFrame()) return;
//   4. convert arguments first to last (c.Int(0), c.Color(4), ...); the first
//      that fails reports its message and then the argument pattern, and every
//      later conversion does nothing. Check c.ok() before doing the work.
//   5. the work, with c.Error("...") for the function's own messages
//   6. the result (c.ReturnInt(...) and friends); leave it unset for nothing.
//
//   void ksLine(Call& c) {
//     if (!c.AtLeast(5) || c.SkipFrame()) return;
//     int x[2], y[2];
//     x[0] = c.Int(0), y[0] = c.Int(1), x[1] = c.Int(2), y[1] = c.Int(3);
//     RGBA color = c.Color(4);
//     if (!c.ok()) return;
//     Video().DrawLine(x, y, color);
//   }
//   const NativeSpec kDrawingFunctions[] = {
//       {"Line", Native<ksLine>, 5, "x1, y1, x2, y2, color", "Draws a line ..."}, ...};
//   bool RegisterDrawingFunctions(JSContext* cx, JS::HandleObject global) {
//     return DefineFunctions(cx, global, kDrawingFunctions);
//   }
// then kDrawingReference (script/api/Reference.h), and add X(Drawing) to
// script/api/Groups.h.
//
// Object results (c.Object, c.Array, new objects) are raw pointers that the
// garbage collector may move or free at the next allocation: keep them in a
// JS::RootedObject while the native runs. Records never move.
//
// Messages name the native by its binding name: a global function by its
// script name, a method by the record's kBinding ("ksSound") and its method
// name with the first letter raised ("ksSoundPlay"); c.SetName overrides it.
#pragma once

#include <jsapi.h>

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <string>

#include "graphics/Color.h"
#include "platform/DriverInterface.h"
#include "script/ScriptHost.h"

namespace kestal {

class IEngine;
class Image32;
struct ByteArrayRecord;
struct ColorMatrixRecord;
struct FontRecord;
struct ScriptRecord;

// --- Converters: each reports its own message on failure. ---
int ArgInt(JSContext* cx, JS::HandleValue v);             // "integer"
std::string ArgString(JSContext* cx, JS::HandleValue v);  // "string"; never reports
bool ArgBool(JSContext* cx, JS::HandleValue v);           // "boolean"
double ArgDouble(JSContext* cx, JS::HandleValue v);       // "double"; numbers only
JSObject* ArgObject(JSContext* cx, JS::HandleValue v);    // null gives null silently
JSObject* ArgArray(JSContext* cx, JS::HandleValue v);     // "Array"

// Scripts have one number type: a whole number in the 32-bit range counts as
// an integer however the engine stores it.
bool IsInt32Value(const JS::Value& v);

// --- Typed object checks: object, not an array, record of the class. ---
RGBA ArgColor(JSContext* cx, JS::HandleValue v);   // all zero on failure
IMAGE ArgImage(JSContext* cx, JS::HandleValue v);  // null on failure
Image32* ArgSurface(JSContext* cx, JS::HandleValue v);
FontRecord* ArgFont(JSContext* cx, JS::HandleValue v);
const ColorMatrixRecord* ArgColorMatrix(JSContext* cx, JS::HandleValue v);
ByteArrayRecord* ArgByteArray(JSContext* cx, JS::HandleValue v);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The state of one native call: arguments, checks, result.
class Call {
 public:
  Call(JSContext* cx, unsigned argc, JS::Value* vp);
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  JSContext* const cx;
  JS::CallArgs args;
  ScriptHost& host;
  IEngine& engine() const { return host.Engine(); }

  unsigned Count() const { return args.length(); }
  bool Has(unsigned i) const { return args.length() > i; }  // optional arguments
  JS::HandleValue Value(unsigned i) const { return args.get(i); }

  // False after reporting "<name> called with less than <n> parameters".
  bool AtLeast(unsigned n);
  // Screen drawing returns early (with success) while a frame is skipped.
  bool SkipFrame() const { return !host.Pacer().DrawThisFrame(); }

  // The receiver's record, or null after reporting "<name> called on invalid
  // object". R is a ScriptRecord with kMagic and kBinding.
  template <class R>
  R* Receiver();
  // The same for an object of a value class, with the binding prefix of its
  // messages ("ksColor").
  JSObject* Receiver(const JSClass& cls, const char* binding);

  // Conversions of argument i with the argument pattern on failure.
  int Int(unsigned i);
  std::string String(unsigned i);
  bool Bool(unsigned i);
  double Double(unsigned i);
  JSObject* Object(unsigned i);
  JSObject* Array(unsigned i);
  RGBA Color(unsigned i);
  IMAGE Image(unsigned i);
  Image32* Surface(unsigned i);
  FontRecord* Font(unsigned i);
  const ColorMatrixRecord* ColorMatrix(unsigned i);
  ByteArrayRecord* ByteArray(unsigned i);

  // False once an error was reported (by this call or earlier in the run).
  bool ok() const { return !host.Stopped(); }

  // The function's own error messages.
  void Error(const std::string& message) { host.ReportError(message); }
  void Errorf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Ends the script without a message (Exit, ExecuteGame, RestartGame).
  void Terminate() { terminate_ = true; }

  void ReturnInt(int value) { args.rval().setInt32(value); }
  void ReturnDouble(double value) { args.rval().setDouble(value); }
  void ReturnBool(bool value) { args.rval().setBoolean(value); }
  void ReturnString(const std::string& text);  // 8-bit text, one character per byte
  void ReturnObject(JSObject* object);         // null becomes the script's null
  void ReturnNull() { args.rval().setNull(); }

  // The binding name used in messages.
  std::string Name() const;
  void SetName(const char* name) { name_ = name; }

  bool Finish();  // the native's result

 private:
  template <class T, class F>
  T Convert(unsigned i, const char* type, F convert);
  void ReportArgument(unsigned i, const char* type);

  JS::RootedObject callee_;  // kept: the result slot holds the callee until set
  ScriptRecord* receiver_ = nullptr;  // told the collector its size again at the end
  const char* name_ = nullptr;    // explicit binding name
  const char* prefix_ = nullptr;  // a method's "ks<Class>"
  bool argument_failed_ = false;
  bool terminate_ = false;
};

// The native that the engine calls for the body F.
template <void (*F)(Call&)>
bool Native(JSContext* cx, unsigned argc, JS::Value* vp) {
  Call call(cx, argc, vp);
  const JSNative previous = call.host.EnterNative(&Native<F>);
  try {
    F(call);
  } catch (const std::exception& e) {
    call.Error(e.what());
  } catch (...) {
    call.Error("Unknown native failure");
  }
  call.host.LeaveNative(previous);
  return call.Finish();
}

// One entry of a function or method table. The arguments and the summary are
// the entry's line in the function reference (docs/functions.md), written for
// game makers; optional arguments are in brackets. Games never read them.
struct NativeSpec {
  constexpr NativeSpec(const char* name, JSNative native, unsigned count, const char* arguments,
                       const char* summary)
      : name(name), native(native), count(count), arguments(arguments), summary(summary) {}
  const char* name;
  JSNative native;
  unsigned count;  // the declared argument count: the function's length
  const char* arguments;
  const char* summary;
};

// A constant array seen as its first entry and its length.
template <class T>
struct ConstTable {
  const T* items = nullptr;
  unsigned size = 0;
  constexpr ConstTable() = default;
  template <size_t N>
  constexpr ConstTable(const T (&table)[N]) : items(table), size(N) {}
  const T* begin() const { return items; }
  const T* end() const { return items + size; }
};

using NativeTable = ConstTable<NativeSpec>;

// Defines every entry of the table as a function property of object.
bool DefineFunctions(JSContext* cx, JS::HandleObject object, NativeTable table);

// --- Implementation of the templates ---

ScriptRecord* GetAnyRecord(JSObject* object);
uint32_t RecordMagic(const ScriptRecord* record);

template <class R>
R* Call::Receiver() {
  prefix_ = R::kBinding;
  JSObject* self = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  ScriptRecord* record = self ? GetAnyRecord(self) : nullptr;
  if (!record || RecordMagic(record) != R::kMagic) {
    Error(Name() + " called on invalid object");
    return nullptr;
  }
  receiver_ = record;
  return static_cast<R*>(record);
}

}  // namespace kestal
