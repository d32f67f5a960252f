// The engine's randomness: the C library's generator (seeded at start-up)
// and the generator behind the scripts' Math.random. One seed sets both, so
// a seeded run draws the same numbers every time.
#pragma once

namespace kestal {

void SeedRandom(unsigned seed);
unsigned RandomSeed();  // the seed last set
double RandomUnit();    // uniform in [0, 1)

}  // namespace kestal
