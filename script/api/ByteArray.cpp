// Byte arrays: fixed-length arrays of bytes with indexed access. The object is
// a proxy so element reads and writes go through the checks below: an integer
// index outside the array is an error, any other key reads the stored
// property (length, or undefined) except "concat" and "slice", which give
// their methods, and assigning to a key that is not an index fails as an
// integer conversion. Stored values keep their low 8 bits.
#include "script/api/ByteArray.h"

#include <js/Proxy.h>
#include <js/Wrapper.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "files/Md5.h"
#include "script/Args.h"
#include "script/Records.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

// Holds bytes in a native record attached to a proxy, and answers a script's element reads and
// writes from that record. Each function that makes an array, concat and slice included, ends in
// CreateByteArrayObject, which builds a plain target carrying length, wraps it in the proxy and
// stores the record in reserved slot 0. The handler turns keys into indexes with IndexOf, and a
// bad index is reported through the host, which stops the script. The vector must keep its size
// after creation, because length is a separate copy. The record is deleted when the proxy is
// finalized.
const JSClass kByteArrayClass = PROXY_CLASS_DEF("byte_array", JSCLASS_HAS_RESERVED_SLOTS(1));

// Needs slot 0 to be filled already, which holds once CreateByteArrayObject has returned a proxy;
// finalize tests the slot itself instead.
ByteArrayRecord* RecordOf(JSObject* proxy) {
  return static_cast<ByteArrayRecord*>(js::GetProxyReservedSlot(proxy, 0).toPrivate());
}

// An index key: an integer id, or the string form of a negative or large
// integer (which the engine keeps as a string id).
bool IndexOf(JSContext* cx, JS::HandleId id, int64_t& index) {
  if (id.isInt()) {
    index = id.toInt();
    return true;
  }
  if (!id.isString()) return false;
  JS::RootedString text(cx, id.toString());
  JS::UniqueChars chars = JS_EncodeStringToLatin1(cx, text);
  if (!chars) return false;
  const char* s = chars.get();
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(s, &end, 10);
  // Printing the number back and comparing rejects spellings strtoll tolerates: "007" parses as 7
  // but prints as "7", so it is an ordinary property name. "-1" passes and later counts as out of
  // bounds. The 32-bit limits let OutOfBounds cast the index to int without loss.
  if (*s == '\0' || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX ||
      std::to_string(value) != s)
    return false;
  index = value;
  return true;
}

// The constant false lets get and set return this call directly. No exception is left pending, so
// a script cannot catch the error.
bool OutOfBounds(JSContext* cx, int64_t index) {
  ScriptHost::From(cx).ReportError(Format("Byte array access out of bounds (%d)", int(index)));
  return false;
}

// concat and slice, defined below.
extern const NativeSpec kByteArrayMethods[2];

// The method of that name, or null.
const NativeSpec* MethodNamed(JSString* name) {
  // Property keys that are strings are atoms, which the engine keeps linear, so the assertion
  // holds for names taken from an id.
  for (const NativeSpec& spec : kByteArrayMethods)
    if (JS_LinearStringEqualsAscii(JS_ASSERT_STRING_IS_LINEAR(name), spec.name)) return &spec;
  return nullptr;
}

// Operations not overridden here, such as listing the keys, act on the plain target, which has
// length but no elements of its own.
class ByteArrayHandler : public js::ForwardingProxyHandler {
 public:
  constexpr ByteArrayHandler() : js::ForwardingProxyHandler(&kRecordProxyFamily) {}

  bool get(JSContext* cx, JS::HandleObject proxy, JS::HandleValue receiver, JS::HandleId id,
           JS::MutableHandleValue vp) const override {
    ByteArrayRecord* record = RecordOf(proxy);
    int64_t index;
    if (IndexOf(cx, id, index)) {
      if (index < 0 || uint64_t(index) >= record->bytes.size()) return OutOfBounds(cx, index);
      vp.setInt32(record->bytes[size_t(index)]);
      return true;
    }
    if (const NativeSpec* method = id.isString() ? MethodNamed(id.toString()) : nullptr) {
      // A new function object is made on each read, so comparing a.slice with a.slice gives false.
      JSFunction* function = JS_NewFunction(cx, method->native, method->count, 0, method->name);
      if (!function) return false;
      vp.setObject(*JS_GetFunctionObject(function));
      return true;
    }
    return js::ForwardingProxyHandler::get(cx, proxy, receiver, id, vp);
  }

  bool set(JSContext* cx, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue v,
           JS::HandleValue receiver, JS::ObjectOpResult& result) const override {
    ScriptHost& host = ScriptHost::From(cx);
    ByteArrayRecord* record = RecordOf(proxy);
    int64_t index;
    if (!IndexOf(cx, id, index)) {
      host.ReportError("Invalid integer.");  // the key must be an integer index
      return false;
    }
    if (index < 0 || uint64_t(index) >= record->bytes.size()) return OutOfBounds(cx, index);
    // The conversion signals failure through the stop flag, not its return value, so the flag is
    // tested before the byte is written.
    int value = ArgInt(cx, v);
    if (host.Stopped()) return false;
    // Only the low 8 bits stay: 300 is stored as 44 and -1 as 255.
    record->bytes[size_t(index)] = uint8_t(value & 0xff);
    return result.succeed();
  }

  // False keeps finalization on the main thread, so the memory accounting and the delete do not
  // run beside the script.
  bool finalizeInBackground(const JS::Value&) const override { return false; }

  void finalize(JS::GCContext*, JSObject* proxy) const override {
    const JS::Value& slot = js::GetProxyReservedSlot(proxy, 0);
    // The slot is still undefined when creation failed between making the proxy and attaching its
    // record; there is nothing to free then.
    if (slot.isUndefined()) return;
    auto* record = static_cast<ByteArrayRecord*>(slot.toPrivate());
    // Must come before the delete, since it is handed the record.
    ForgetHeldMemory(proxy, record);
    delete record;
  }
};

const ByteArrayHandler kByteArrayHandler;

void ReturnBytes(Call& c, std::vector<uint8_t> bytes) {
  c.ReturnObject(CreateByteArrayObject(c.cx, std::move(bytes)));
}

// Copies a range into a new vector; false when the memory cannot be had.
bool CopyRange(const std::vector<uint8_t>& from, size_t start, size_t size,
               std::vector<uint8_t>& to) {
  // The caller guarantees that start + size lies within the source. Catching here keeps a C++
  // exception from travelling up through the engine's frames.
  try {
    to.assign(from.begin() + ptrdiff_t(start), from.begin() + ptrdiff_t(start + size));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void ksByteArrayConcat(Call& c) {
  ByteArrayRecord* self = c.Receiver<ByteArrayRecord>();
  if (!self || !c.AtLeast(1)) return;
  ByteArrayRecord* other = c.ByteArray(0);
  if (!c.ok()) return;
  std::vector<uint8_t> joined;
  try {
    // Reserving the full size first means the insert below need not reallocate. Joining into a
    // third vector also lets an array be concatenated with itself.
    joined.reserve(self->bytes.size() + other->bytes.size());
    joined = self->bytes;
    joined.insert(joined.end(), other->bytes.begin(), other->bytes.end());
  } catch (const std::bad_alloc&) {
    return c.ReturnNull();
  }
  ReturnBytes(c, std::move(joined));
}

void ksByteArraySlice(Call& c) {
  ByteArrayRecord* self = c.Receiver<ByteArrayRecord>();
  if (!self || !c.AtLeast(1)) return;
  int length = int(self->bytes.size());
  int start = c.Int(0);
  int end_argument = c.Has(1) ? c.Int(1) : length;
  if (!c.ok()) return;
  // Negative ends count back from the end: -1 stands for length - 1.
  int end = end_argument < 0 ? length + end_argument : end_argument;
  // An empty array has no valid start, so slicing one fails even with start 0.
  if (start < 0 || start >= length)
    return c.Errorf("Invalid start position in bytearray.slice call\n%d", start);
  // The message shows the argument as the script gave it: slice(0, -12) on 10 bytes computes -2
  // but reports -12.
  if (end < 0 || end > length)
    return c.Errorf("Invalid end position in bytearray.slice call\n%d", end_argument);
  // Equal positions give an empty array; start 5 with end 3 gives -2 and is refused.
  int size = end - start;
  if (size < 0) return c.Errorf("Invalid size generated in bytearray.slice call\n%d", size);
  std::vector<uint8_t> part;
  if (!CopyRange(self->bytes, size_t(start), size_t(size), part)) return c.ReturnNull();
  ReturnBytes(c, std::move(part));
}

const NativeSpec kByteArrayMethods[2] = {
    {"concat", Native<ksByteArrayConcat>, 1, "other",
     "Returns a new array of these bytes followed by the other array's"},
    {"slice", Native<ksByteArraySlice>, 1, "start[, end]",
     "Returns a new array of the bytes from start up to, not including, end (the length when left "
     "out; -1 is length - 1)"},
};

void ksCreateByteArray(Call& c) {
  if (!c.AtLeast(1)) return;
  int length = c.Int(0);
  if (!c.ok()) return;
  std::vector<uint8_t> bytes;
  try {
    if (length < 0) throw std::bad_alloc();  // a negative length counts as a huge one
    // A length of 0 is accepted and gives an empty array.
    bytes.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    return c.ReturnNull();
  }
  ReturnBytes(c, std::move(bytes));
}

void ksCreateByteArrayFromString(Call& c) {
  if (!c.AtLeast(1)) return;
  std::string text = c.String(0);
  if (!c.ok()) return;
  // Measuring up to the first zero character cuts the text there, so "ab", a zero and "cd" become
  // two bytes.
  text.resize(std::strlen(text.c_str()));
  ReturnBytes(c, std::vector<uint8_t>(text.begin(), text.end()));
}

void ksCreateStringFromByteArray(Call& c) {
  if (!c.AtLeast(1)) return;
  ByteArrayRecord* array = c.ByteArray(0);
  if (!c.ok()) return;
  // Zero bytes are kept, so the bytes 65, 0, 66 become three characters, yet turning that string
  // back into an array yields just the first.
  c.ReturnString(std::string(array->bytes.begin(), array->bytes.end()));
}

void ksHashByteArray(Call& c) {
  if (!c.AtLeast(1)) return;
  ByteArrayRecord* array = c.ByteArray(0);
  if (!c.ok()) return;
  c.ReturnString(Md5Hex(array->bytes.data(), array->bytes.size()));
}

const NativeSpec kByteArrayFunctions[] = {
    {"CreateByteArray", Native<ksCreateByteArray>, 1, "length",
     "Returns a byte array of length zero bytes"},
    {"CreateByteArrayFromString", Native<ksCreateByteArrayFromString>, 1, "text",
     "Returns a byte array of the text's 8-bit characters, up to a zero character"},
    {"CreateStringFromByteArray", Native<ksCreateStringFromByteArray>, 1, "data",
     "Returns a string of one character per byte"},
    {"HashByteArray", Native<ksHashByteArray>, 1, "data",
     "Returns the MD5 digest of the bytes as 32 hexadecimal digits"},
};

}  // namespace

JSObject* CreateByteArrayObject(JSContext* cx, std::vector<uint8_t> bytes) {
  // Length is an int property and IndexOf accepts no index above INT32_MAX, so a larger vector
  // could not be described or fully reached.
  if (bytes.size() > size_t(INT32_MAX)) return nullptr;
  int length = int(bytes.size());
  JS::RootedObject target(cx, JS_NewPlainObject(cx));
  // Length lives on the target, where the handler's get finds it by forwarding; being read-only
  // and permanent, it cannot drift from the vector's size.
  if (!target || !JS_DefineProperty(cx, target, "length", length, kReadOnlyPermanent))
    return nullptr;
  JS::RootedValue private_value(cx, JS::ObjectValue(*target));
  js::ProxyOptions options;
  options.setClass(&kByteArrayClass);
  JS::RootedObject proxy(cx, js::NewProxyObject(cx, &kByteArrayHandler, private_value, nullptr,
                                                options));
  if (!proxy) return nullptr;
  // Allocated after the proxy, so the failures above have no record to free.
  auto record = new (std::nothrow) ByteArrayRecord;
  if (!record) return nullptr;
  record->bytes = std::move(bytes);
  // From here the proxy owns the record and finalize deletes it. The bytes are already moved in,
  // so TellHeldMemory sees the record complete.
  js::SetProxyReservedSlot(proxy, 0, JS::PrivateValue(record));
  TellHeldMemory(proxy, record);
  return proxy;
}

bool RegisterByteArrayFunctions(JSContext* cx, JS::HandleObject global) {
  return DefineFunctions(cx, global, kByteArrayFunctions);
}

// Uses the same method table that get searches, so an entry added there appears in both.
const ClassReference kByteArrayClasses[] = {
    {&kByteArrayClass,
     "Bytes indexed from 0 to length - 1, each 0 to 255",
     {kByteArrayMethods},
     {}},
};

const GroupReference kByteArrayReference = {
    "Byte arrays",
    "Bytes for raw files and sockets, with MD5 digests",
    kByteArrayFunctions,
    kByteArrayClasses,
};

}  // namespace kestal
