// The cost of crossing into the engine from a script: one call of a trivial
// native (GetTime), one CreateColor (a native that makes an object), one
// colour made and read (its properties come into being then), against one
// call of an empty script function, each measured by a script loop of kCalls
// calls inside one evaluation, so every figure is per call.
// bench/script_call_ratios.py prints them as ratios.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/GameEngine.h"
#include "files/DefaultFileSystem.h"
#include "script/ScriptHost.h"

namespace kestal {
namespace {

constexpr int kCalls = 100000;

struct Host {
  GamesList games;
  GameEngine engine{DiskFileSystem(), nullptr, games, "", ""};
  ScriptHost host{engine};
};

Host& SharedHost() {
  static Host host;
  return host;
}

void RunLoop(benchmark::State& state, const std::string& setup, const std::string& body) {
  ScriptHost& host = SharedHost().host;
  const std::string loop = "for (var i = 0; i < " + std::to_string(kCalls) + "; ++i) " + body;
  if (!host.Evaluate(setup, "setup")) state.SkipWithError(host.GetError().c_str());
  for (auto _ : state)
    if (!host.Evaluate(loop, "loop")) state.SkipWithError(host.GetError().c_str());
  state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_EmptyScriptFunction(benchmark::State& state) {
  RunLoop(state, "function empty() {}", "empty();");
}

// The function is replaced on every call, so the compiler cannot inline it
// away; this is the fairer reference for a call that really happens.
void BM_EmptyScriptFunctionNotInlined(benchmark::State& state) {
  RunLoop(state, "var fs = [function() {}, function() {}];", "fs[i & 1]();");
}

void BM_TrivialNative(benchmark::State& state) { RunLoop(state, "", "GetTime();"); }

void BM_CreateColor(benchmark::State& state) { RunLoop(state, "", "CreateColor(1, 2, 3);"); }

void BM_CreateColorAndReadIt(benchmark::State& state) {
  RunLoop(state, "var sum = 0;", "sum += CreateColor(1, 2, 3).red;");
}

BENCHMARK(BM_EmptyScriptFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyScriptFunctionNotInlined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrivialNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateColorAndReadIt)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
