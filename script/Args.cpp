// Converters from script values, the typed object checks and the per-call
// argument handling. A failed conversion reports the converter's message and
// then "<name> - Argument <i>, invalid <type>...\n\"<value>\"", so the second
// text is what the player sees; later conversions of the call do nothing.
#include "script/Args.h"

#include <js/Array.h>
#include <js/Conversions.h>
#include <js/String.h>
#include <jsfriendapi.h>

#include <cstdint>
#include <cstdio>

#include "engine/IEngine.h"
#include "script/Records.h"

namespace kestal {
namespace {

// Converters signal failure by reporting through here, not by their return value: Convert looks at
// host.Stopped() afterwards. The pending exception is cleared first so the engine's own error does
// not linger beside this message.
void Report(JSContext* cx, const char* message) {
  JS_ClearPendingException(cx);
  ScriptHost::From(cx).ReportError(message);
}

// SpiderMonkey's isObject() is false for null, so null needs its own test. Without it ToInt32
// would quietly turn null into 0 and ToBoolean into false. Undefined still passes.
bool IsObjectOrNull(JS::HandleValue v) { return v.isObject() || v.isNull(); }

// The record behind v when v is one of our objects and not an array.
ScriptRecord* RecordOf(JSContext* cx, JS::HandleValue v) {
  if (!v.isObject()) return nullptr;
  JS::RootedObject object(cx, &v.toObject());
  bool is_array = false;
  // A failed array check counts as "no record" too. It may leave an exception pending, which the
  // callers' Report clears.
  if (!JS::IsArrayObject(cx, object, &is_array) || is_array) return nullptr;
  return GetAnyRecord(object);
}

// The static_cast is unchecked, so the magic comparison is all that proves the record's type; it
// has to come before the cast. An ImageRecord handed to CheckRecord<SurfaceRecord> fails there and
// gives null.
template <class R>
R* CheckRecord(JSContext* cx, JS::HandleValue v, const char* message) {
  ScriptRecord* record = RecordOf(cx, v);
  if (!record || record->magic != R::kMagic) {
    Report(cx, message);
    return nullptr;
  }
  return static_cast<R*>(record);
}

}  // namespace

uint32_t RecordMagic(const ScriptRecord* record) { return record->magic; }

namespace {

// A va_list can be walked only once, so the measuring pass uses a copy and the writing pass the
// original. For "%d" with 42 the first pass gives 2, the string gets 2 characters, and the second
// pass may write 3 bytes, the last being the string's own terminator. A formatting error gives an
// empty string.
std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(size_t(length > 0 ? length : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return text;
}

// Follows script conversion rules: "12" gives 12, 3.9 gives 3, undefined and NaN give 0, and
// 4294967297 wraps to 1. What remains to fail is a value whose conversion throws, such as a
// symbol.
int ArgInt(JSContext* cx, JS::HandleValue v) {
  if (IsObjectOrNull(v)) {
    Report(cx, "Invalid integer (parameter is an object)");
    return 0;
  }
  int32_t result = 0;
  if (!JS::ToInt32(cx, v, &result)) {
    Report(cx, "Invalid integer.");
    return 0;
  }
  return result;
}

// Takes objects as well, through their toString. A failure yields an empty string without a
// report, so Convert does not see it as an invalid argument. The buffer holds one byte per string
// unit.
std::string ArgString(JSContext* cx, JS::HandleValue v) {
  JS::RootedString str(cx, JS::ToString(cx, v));
  if (!str) {
    JS_ClearPendingException(cx);
    return std::string();
  }
  const size_t length = JS_GetStringLength(str);
  std::string text(length, '\0');
  if (length && !JS_EncodeStringToBuffer(cx, str, text.data(), length)) {
    JS_ClearPendingException(cx);
    return std::string();
  }
  return text;
}

// Script truthiness: 0, NaN, undefined and "" are false, while the string "false" is true.
bool ArgBool(JSContext* cx, JS::HandleValue v) {
  if (IsObjectOrNull(v)) {
    Report(cx, "Invalid boolean (parameter is an object)");
    return false;
  }
  return JS::ToBoolean(v);
}

// Stricter than ArgInt: nothing is converted, so "1.5" and undefined are refused where ArgInt
// would accept "12" and undefined.
double ArgDouble(JSContext* cx, JS::HandleValue v) {
  if (IsObjectOrNull(v)) {
    Report(cx, "Invalid double (parameter is an object)");
    return 0;
  }
  if (!v.isNumber()) {
    Report(cx, "Invalid double.");
    return 0;
  }
  return v.toNumber();
}

// Null is a valid argument and gives nullptr without a report, so callers must allow for nullptr
// even when nothing failed.
JSObject* ArgObject(JSContext* cx, JS::HandleValue v) {
  if (v.isNull()) return nullptr;
  if (!v.isObject()) {
    Report(cx, "Invalid object (parameter is not an object)");
    return nullptr;
  }
  return &v.toObject();
}

bool IsInt32Value(const JS::Value& v) {
  if (v.isInt32()) return true;
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  // The range test comes first because casting an out-of-range double to int32_t is undefined; NaN
  // fails it too. 3.0 passes, 3.5 and 2147483648.0 do not.
  return d >= INT32_MIN && d <= INT32_MAX && d == double(int32_t(d));
}

JSObject* ArgArray(JSContext* cx, JS::HandleValue v) {
  if (v.isNull()) return nullptr;
  JS::RootedObject object(cx, ArgObject(cx, v));
  // A value that is no object was already reported by ArgObject, so it gets no second message
  // here.
  if (!object) return nullptr;
  bool is_array = false;
  if (!JS::IsArrayObject(cx, object, &is_array) || !is_array) {
    Report(cx, "Invalid array (parameter is not an array)");
    return nullptr;
  }
  return object;
}

RGBA ArgColor(JSContext* cx, JS::HandleValue v) {
  RGBA color{0, 0, 0, 0};
  if (!v.isObject() || !GetColor(&v.toObject(), color)) Report(cx, "Invalid color object");
  return color;
}

IMAGE ArgImage(JSContext* cx, JS::HandleValue v) {
  const ImageRecord* record = CheckRecord<ImageRecord>(cx, v, "Invalid image object");
  return record ? record->image : nullptr;
}

Image32* ArgSurface(JSContext* cx, JS::HandleValue v) {
  const SurfaceRecord* record = CheckRecord<SurfaceRecord>(cx, v, "Invalid surface object");
  return record ? record->image : nullptr;
}

FontRecord* ArgFont(JSContext* cx, JS::HandleValue v) {
  ScriptRecord* record = RecordOf(cx, v);
  RGBA ignored;
  // A colour object without a record passes this test and falls to the magic message below, like
  // an object of another class. Plain objects, arrays and primitives stop here.
  if (!record && !(v.isObject() && GetColor(&v.toObject(), ignored))) {
    Report(cx, "Invalid font object");
    return nullptr;
  }
  if (!record || record->magic != FontRecord::kMagic) {  // another class's object
    Report(cx, "Invalid font object magic");
    return nullptr;
  }
  return static_cast<FontRecord*>(record);
}

const ColorMatrixRecord* ArgColorMatrix(JSContext* cx, JS::HandleValue v) {
  return CheckRecord<ColorMatrixRecord>(cx, v, "Invalid colormatrix object");
}

ByteArrayRecord* ArgByteArray(JSContext* cx, JS::HandleValue v) {
  if (v.isObject()) {
    JS::RootedObject object(cx, &v.toObject());
    bool is_array = false;
    // Arrays have a message of their own; CheckRecord would refuse them as well, but with the
    // other text.
    if (JS::IsArrayObject(cx, object, &is_array) && is_array) {
      Report(cx, "Invalid bytearray object");
      return nullptr;
    }
  }
  return CheckRecord<ByteArrayRecord>(cx, v, "Invalid byte array object");
}

// --- Call ---

Call::Call(JSContext* context, unsigned argc, JS::Value* vp)
    : cx(context),
      args(JS::CallArgsFromVp(argc, vp)),
      host(ScriptHost::From(context)),
      callee_(context, args.calleev().isObject() ? &args.callee() : nullptr) {
  // In SpiderMonkey the return value shares its slot with the callee, so callee_ must be taken in
  // the initialisers, before this write. Name() relies on that saved copy.
  args.rval().setUndefined();  // a native that returns nothing gives undefined
}

// An explicit name_ wins. Otherwise the function's own id is used, capitalised behind a prefix:
// prefix "Thing" and id "draw" give "ThingDraw".
std::string Call::Name() const {
  if (name_) return name_;
  std::string id;
  if (callee_) {
    JSFunction* fn = JS_GetObjectFunction(callee_);
    JSString* str = fn ? JS_GetFunctionId(fn) : nullptr;
    if (str) {
      JS::RootedString rooted(cx, str);
      JS::RootedValue v(cx, JS::StringValue(str));
      id = ArgString(cx, v);
    }
  }
  if (!prefix_) return id;
  if (!id.empty() && id[0] >= 'a' && id[0] <= 'z') id[0] = char(id[0] - 'a' + 'A');
  return prefix_ + id;
}

// Natives that skip this check see undefined for a missing argument, which Int turns into 0 and
// Double refuses.
bool Call::AtLeast(unsigned n) {
  if (args.length() >= n) return true;
  Error(Name() + " called with less than " + std::to_string(n) + " parameters");
  return false;
}

// The number shown is the zero-based index, so the first argument is reported as 0.
void Call::ReportArgument(unsigned i, const char* type) {
  const std::string value = ArgString(cx, args.get(i));
  Error(Format("%s - Argument %u, invalid %s...\n\"%s\"", Name().c_str(), i, type, value.c_str()));
}

JSObject* Call::Receiver(const JSClass& cls, const char* binding) {
  // Set before the check, so the error below already carries the binding's name.
  prefix_ = binding;
  JSObject* self = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
  if (self && JS::GetClass(self) == &cls) return self;
  Error(Name() + " called on invalid object");
  return nullptr;
}

template <class T, class F>
T Call::Convert(unsigned i, const char* type, F convert) {
  if (argument_failed_) return T{};
  T value = convert(cx, args.get(i));
  // The result cannot show a failure, since 0, false and null are also valid values; only the
  // host's state can. The native runs on with T{} until it checks or reaches Finish.
  if (host.Stopped()) {
    argument_failed_ = true;
    ReportArgument(i, type);
    return T{};
  }
  return value;
}

int Call::Int(unsigned i) { return Convert<int>(i, "integer", ArgInt); }
std::string Call::String(unsigned i) { return Convert<std::string>(i, "string", ArgString); }
bool Call::Bool(unsigned i) { return Convert<bool>(i, "boolean", ArgBool); }
double Call::Double(unsigned i) { return Convert<double>(i, "double", ArgDouble); }
JSObject* Call::Object(unsigned i) { return Convert<JSObject*>(i, "object", ArgObject); }
JSObject* Call::Array(unsigned i) { return Convert<JSObject*>(i, "Array", ArgArray); }
RGBA Call::Color(unsigned i) { return Convert<RGBA>(i, "Color", ArgColor); }
IMAGE Call::Image(unsigned i) { return Convert<IMAGE>(i, "Image", ArgImage); }
Image32* Call::Surface(unsigned i) { return Convert<Image32*>(i, "Surface", ArgSurface); }
FontRecord* Call::Font(unsigned i) { return Convert<FontRecord*>(i, "Font", ArgFont); }
const ColorMatrixRecord* Call::ColorMatrix(unsigned i) {
  return Convert<const ColorMatrixRecord*>(i, "ColorMatrix", ArgColorMatrix);
}
ByteArrayRecord* Call::ByteArray(unsigned i) {
  return Convert<ByteArrayRecord*>(i, "ByteArray", ArgByteArray);
}

void Call::Errorf(const char* format, ...) {
  va_list args_list;
  va_start(args_list, format);
  std::string text = VFormat(format, args_list);
  va_end(args_list);
  Error(text);
}

void Call::ReturnString(const std::string& text) {
  JSString* str = JS_NewStringCopyN(cx, text.data(), text.size());
  if (str)
    args.rval().setString(str);
  else
    args.rval().setUndefined();
}

void Call::ReturnObject(JSObject* object) {
  if (object)
    args.rval().setObject(*object);
  else
    args.rval().setNull();
}

// The native's result for the engine: false with no exception pending ends the script in a way
// that its try/catch cannot intercept.
bool Call::Finish() {
  // A method may have changed what its receiver holds (a resized surface).
  if (receiver_) TellHeldMemory(&args.thisv().toObject(), receiver_);
  // An engine call that threw (out of memory, say) becomes a script error
  // rather than a catchable exception.
  if (JS_IsExceptionPending(cx)) {
    // Once stopped, an error has already been reported, so a further exception is dropped rather
    // than replacing it.
    if (host.Stopped())
      JS_ClearPendingException(cx);
    else
      host.ReportPendingException();
  }
  return !host.Stopped();
}

bool ReportRefusedName(Call& c, const std::string& name) {
  if (!c.engine().RefusedName()) return false;
  c.Errorf("Invalid filename: '%s'", name.c_str());
  return true;
}

// failure is a printf format taking the name once. A refused name gets only its own message, with
// no search description.
void ReportLoadFailure(Call& c, const std::string& name, const char* failure,
                       const char* kind_directory, bool prefixes) {
  if (ReportRefusedName(c, name)) return;
  c.Error(Format(failure, name.c_str()) + "\n" +
          c.engine().DescribeSearch(kind_directory, name, prefixes));
}

// Stops at the first failure, leaving earlier functions defined. spec.count only sets the
// function's length property; AtLeast is what enforces a minimum.
bool DefineFunctions(JSContext* cx, JS::HandleObject object, NativeTable table) {
  for (const NativeSpec& spec : table)
    if (!JS_DefineFunction(cx, object, spec.name, spec.native, spec.count, 0)) return false;
  return true;
}

}  // namespace kestal
