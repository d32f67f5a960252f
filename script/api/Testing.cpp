// Kestal's own functions for tests and replays: a run's random seed, markers
// that a plain-text input script waits for, and the end of a test with its
// exit code (platform/Outside.h). Math.random draws from the engine's seeded
// generator, so a seeded run, a recorded one and its replay draw the same
// numbers.
#include <js/PropertyAndElement.h>

#include "platform/Outside.h"
#include "platform/Random.h"
#include "script/Args.h"
#include "script/ScriptClass.h"
#include "script/api/Reference.h"

namespace kestal {
namespace {

void ksSetRandomSeed(Call& c) {
  if (!c.AtLeast(1)) return;
  const int seed = c.Int(0);
  if (c.ok()) SeedRandom(unsigned(seed));
}

void ksSetTestMarker(Call& c) {
  if (!c.AtLeast(1)) return;
  const std::string name = c.String(0);
  if (c.ok()) outside::Marker(name);
}

void ksEndTest(Call& c) {
  if (!c.AtLeast(1)) return;
  const bool passed = c.Bool(0);
  const std::string message = c.Has(1) ? c.String(1) : std::string();
  if (c.ok()) outside::EndTest(passed, message);
}

bool MathRandom(JSContext*, unsigned argc, JS::Value* vp) {
  JS::CallArgsFromVp(argc, vp).rval().setDouble(RandomUnit());
  return true;
}

const NativeSpec kTestingFunctions[] = {
    {"SetRandomSeed", Native<ksSetRandomSeed>, 1, "seed",
     "Kestal's own: seeds Math.random and the engine's randomness, so the run draws the same "
     "numbers every time"},
    {"SetTestMarker", Native<ksSetTestMarker>, 1, "name",
     "Kestal's own: marks a point of the game that an input script's wait line waits for"},
    {"EndTest", Native<ksEndTest>, 1, "passed, [message]",
     "Kestal's own: ends the program as a test, with exit code 0 when passed is true and 2 "
     "when not, printing \"Test passed\" or \"Test failed: \" and the message"},
};

}  // namespace

bool RegisterTestingFunctions(JSContext* cx, JS::HandleObject global) {
  JS::RootedValue math(cx);
  if (!JS_GetProperty(cx, global, "Math", &math) || !math.isObject()) return false;
  JS::RootedObject math_object(cx, &math.toObject());
  return JS_DefineFunction(cx, math_object, "random", MathRandom, 0, 0) &&
         DefineFunctions(cx, global, kTestingFunctions);
}

const GroupReference kTestingReference = {
    "Tests and replays",
    "Kestal's own, for play-throughs run as tests and for recorded runs (the guide's \"Recording, "
    "replaying and testing a game\"); Math.random draws from the seeded generator",
    kTestingFunctions,
    {},
};

}  // namespace kestal
