// -benchmark: times twenty fixed driver operations for one second each, shows
// the counts, waits for a key and writes them to results.txt.
#pragma once

namespace kestal {

void RunBenchmark();

}  // namespace kestal
