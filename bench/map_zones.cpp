// The trigger and zone lookups of one logical frame with four players: each
// player's trigger match and the zones at its position, on a 256 x 256 map of
// 16-pixel tiles holding n triggers and n zones (16 to 64 pixels square) at
// random places. The indexes with 100 and with 10,000 of each, and the plain
// scan of the whole lists with 10,000 for reference. Each player walks one
// pixel a frame along a fixed random path, so every run sees the same
// positions.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "mapengine/PlaceIndex.h"

namespace kestal {
namespace {

constexpr int kTile = 16, kSpan = 256 * kTile, kPlayers = 4, kSteps = 4096;

struct World {
  std::vector<RuntimeTrigger> triggers;
  std::vector<RuntimeZone> zones;
  TriggerIndex trigger_index;
  ZoneIndex zone_index;
  std::vector<int> path_x, path_y;

  size_t At(int player, size_t frame) const { return size_t(player) * kSteps + frame; }

  explicit World(int n) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, kSpan - 1), size(16, 64);
    for (int i = 0; i < n; ++i) triggers.push_back({place(random), place(random), 0});
    for (int i = 0; i < n; ++i) {
      const int x = place(random), y = place(random);
      zones.push_back({x, y, x + size(random), y + size(random), 0, 1, 0});
    }
    trigger_index.Build(triggers, kTile, kTile);
    zone_index.Build(zones);
    // Each player walks one pixel a frame, turning now and then.
    std::uniform_int_distribution<int> turn(0, 63), way(0, 3);
    for (int p = 0; p < kPlayers; ++p) {
      int x = place(random), y = place(random), dx = 1, dy = 0;
      for (int i = 0; i < kSteps; ++i) {
        if (turn(random) == 0) {
          const int d = way(random);
          dx = d == 0 ? 1 : d == 1 ? -1 : 0;
          dy = d == 2 ? 1 : d == 3 ? -1 : 0;
        }
        x = (x + dx + kSpan) % kSpan, y = (y + dy + kSpan) % kSpan;
        path_x.push_back(x);
        path_y.push_back(y);
      }
    }
  }
};

World& Shared(int n) {
  static World small(100), large(10000);
  return n == 100 ? small : large;
}

// Frames of the four players' lookups, lookup(world, x, y) giving the number
// of triggers and zones found at (x, y).
template <class F>
void Frames(benchmark::State& state, F lookup) {
  World& w = Shared(int(state.range(0)));
  size_t frame = 0, hits = 0;
  for (auto _ : state) {
    for (int p = 0; p < kPlayers; ++p) {
      const size_t at = w.At(p, frame);
      hits += lookup(w, w.path_x[at], w.path_y[at]);
    }
    frame = (frame + 1) % kSteps;
  }
  benchmark::DoNotOptimize(hits);
}

void BM_FrameIndexed(benchmark::State& state) {
  std::vector<int> found;
  Frames(state, [&](World& w, int x, int y) {
    w.zone_index.Find(x, y, 0, found);
    return size_t(w.trigger_index.Find(x, y) >= 0) + found.size();
  });
}

void BM_FramePlainScan(benchmark::State& state) {
  std::vector<int> found;
  Frames(state, [&](World& w, int x, int y) {
    size_t trigger = 0;
    for (const RuntimeTrigger& t : w.triggers)
      if (TriggerMatches(t, x, y, kTile, kTile)) {
        trigger = 1;
        break;
      }
    found.clear();
    for (size_t i = 0; i < w.zones.size(); ++i)
      if (ZoneContains(w.zones[i], x, y, 0)) found.push_back(int(i));
    return trigger + found.size();
  });
}

BENCHMARK(BM_FrameIndexed)->Arg(100)->Arg(10000);
BENCHMARK(BM_FramePlainScan)->Arg(10000);

}  // namespace
}  // namespace kestal

BENCHMARK_MAIN();
