/*
 * Holds the process's one Mersenne Twister and its seed.
 */
#include "platform/Random.h"

#include <cstdlib>
#include <random>

namespace kestal {
namespace {

struct Generator {
  unsigned seed = 0;
  std::mt19937_64 engine;
};

Generator& G() {
  static Generator generator;
  return generator;
}

}  // namespace

void SeedRandom(unsigned seed) {
  G().seed = seed;
  G().engine.seed(seed);
  std::srand(seed);
}

unsigned RandomSeed() { return G().seed; }

// 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double RandomUnit() { return double(G().engine() >> 11) * 0x1.0p-53; }

}  // namespace kestal
