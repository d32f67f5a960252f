// Argument conversion: the input is a script that calls probe functions, one
// per converter, with whatever values it builds. The global object keeps the
// language's own classes, the constants, the colour and byte array functions
// (so real records reach the typed checks) and the probes; everything that
// would need a screen, sound or files is removed. A script runs at most
// 200 ms; each input gets a fresh runtime, as an error stops a runtime for good.
#include <jsapi.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Interrupt.h>

#include <chrono>
#include <set>
#include <string>

#include "engine/GameEngine.h"
#include "files/Directory.h"
#include "fuzz/MemoryFileSystem.h"
#include "fuzz/Quiet.h"
#include "script/Args.h"
#include "script/ScriptHost.h"

namespace kestal {
namespace {

void ProbeInt(Call& c) {
  if (!c.AtLeast(1)) return;
  const int v = c.Int(0);
  if (c.ok()) c.ReturnInt(v);
}
void ProbeString(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string v = c.String(0);
  if (c.ok()) c.ReturnString(v);
}
void ProbeBool(Call& c) {
  if (!c.AtLeast(1)) return;
  const bool v = c.Bool(0);
  if (c.ok()) c.ReturnBool(v);
}
void ProbeDouble(Call& c) {
  if (!c.AtLeast(1)) return;
  const double v = c.Double(0);
  if (c.ok()) c.ReturnDouble(v);
}
void ProbeObject(Call& c) {
  if (!c.AtLeast(1)) return;
  JSObject* v = c.Object(0);
  if (c.ok()) c.ReturnObject(v);
}
void ProbeArray(Call& c) {
  if (!c.AtLeast(1)) return;
  JSObject* v = c.Array(0);
  if (c.ok()) c.ReturnObject(v);
}
void ProbeColor(Call& c) {
  if (!c.AtLeast(1)) return;
  const RGBA v = c.Color(0);
  if (c.ok()) c.ReturnInt(v.red | v.green << 8 | v.blue << 16);
}
void ProbeImage(Call& c) {
  if (c.AtLeast(1)) c.Image(0);
}
void ProbeSurface(Call& c) {
  if (c.AtLeast(1)) c.Surface(0);
}
void ProbeFont(Call& c) {
  if (c.AtLeast(1)) c.Font(0);
}
void ProbeColorMatrix(Call& c) {
  if (c.AtLeast(1)) c.ColorMatrix(0);
}
void ProbeByteArray(Call& c) {
  if (c.AtLeast(1)) c.ByteArray(0);
}
void ProbePath(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string v = c.String(0);
  if (c.ok()) c.ReturnBool(IsValidPath(v));
}
// Several conversions in one call, so a failure in the middle is followed by
// conversions that must do nothing.
void ProbeMany(Call& c) {
  if (!c.AtLeast(4)) return;
  c.Int(0);
  c.Color(1);
  c.String(2);
  c.Double(3);
}

const NativeSpec kProbes[] = {
    {"ProbeInt", Native<ProbeInt>, 1, "value", "Converts its argument"},
    {"ProbeString", Native<ProbeString>, 1, "value", "Converts its argument"},
    {"ProbeBool", Native<ProbeBool>, 1, "value", "Converts its argument"},
    {"ProbeDouble", Native<ProbeDouble>, 1, "value", "Converts its argument"},
    {"ProbeObject", Native<ProbeObject>, 1, "value", "Converts its argument"},
    {"ProbeArray", Native<ProbeArray>, 1, "value", "Converts its argument"},
    {"ProbeColor", Native<ProbeColor>, 1, "value", "Converts its argument"},
    {"ProbeImage", Native<ProbeImage>, 1, "value", "Converts its argument"},
    {"ProbeSurface", Native<ProbeSurface>, 1, "value", "Converts its argument"},
    {"ProbeFont", Native<ProbeFont>, 1, "value", "Converts its argument"},
    {"ProbeColorMatrix", Native<ProbeColorMatrix>, 1, "value", "Converts its argument"},
    {"ProbeByteArray", Native<ProbeByteArray>, 1, "value", "Converts its argument"},
    {"ProbePath", Native<ProbePath>, 1, "value", "Converts its argument"},
    {"ProbeMany", Native<ProbeMany>, 4, "a, b, c, d", "Converts four arguments"},
};

const std::set<std::string> kKeptEngineFunctions = {
    "CreateColor", "BlendColors", "BlendColorsWeighted", "CreateColorMatrix",
    "CreateByteArray", "CreateByteArrayFromString", "CreateStringFromByteArray",
    "HashByteArray"};

std::set<std::string> PropertyNames(JSContext* cx, JS::HandleObject object) {
  std::set<std::string> names;
  JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
  if (!JS_Enumerate(cx, object, &ids)) return names;
  for (size_t i = 0; i < ids.length(); ++i) {
    if (!ids[i].isString()) continue;
    JS::RootedValue v(cx, JS::StringValue(ids[i].toString()));
    names.insert(ArgString(cx, v));
  }
  return names;
}

// The names a global object of the language alone has.
std::set<std::string> LanguageGlobals(JSContext* cx) {
  static const JSClass kPlain = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};
  JS::RealmOptions options;
  JS::RootedObject plain(
      cx, JS_NewGlobalObject(cx, &kPlain, nullptr, JS::FireOnNewGlobalHook, options));
  if (!plain) return {};
  JSAutoRealm realm(cx, plain);
  if (!JS::InitRealmStandardClasses(cx)) return {};
  return PropertyNames(cx, plain);
}

std::chrono::steady_clock::time_point g_deadline;

bool StopAfterDeadline(JSContext*) { return std::chrono::steady_clock::now() < g_deadline; }

void Prepare(ScriptHost& host) {
  JSContext* cx = host.Context();
  JS::HandleObject global = host.Global();
  const std::set<std::string> language = LanguageGlobals(cx);
  for (const std::string& name : PropertyNames(cx, global)) {
    if (language.count(name) || kKeptEngineFunctions.count(name)) continue;
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, global, name.c_str(), &value)) continue;
    if (value.isObject() && JS_ObjectIsFunction(&value.toObject()))
      JS_DeleteProperty(cx, global, name.c_str());
  }
  DefineFunctions(cx, global, kProbes);
  JS_AddInterruptCallback(cx, StopAfterDeadline);
}

}  // namespace
}  // namespace kestal

KESTAL_FUZZ_QUIET

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestal;
  static fuzz::MemoryFileSystem fs;
  static GameEngine engine(fs, nullptr, GamesList{}, "", "");
  ScriptHost host(engine);
  if (!host.Context()) __builtin_trap();
  Prepare(host);
  g_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  host.Evaluate(std::string(reinterpret_cast<const char*>(data), size), "fuzz.js");
  return 0;
}
