// Sequential reading of a 50 MB package entry through the package file system,
// against inflating the same zlib stream with zlib directly in one call.
// Both report bytes per second of uncompressed data.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/Package.h"

namespace {

constexpr size_t kEntrySize = 50u << 20;

// Holds one zlib stream twice, in memory as packed and on disk inside a one-entry package, so both
// benchmarks inflate identical bytes. The file is laid out as header, stream, then index entry.
struct Fixture {
  std::string path;
  std::string packed;
  Fixture() {
    // Moderately compressible data: text-like runs with some noise.
    std::string data(kEntrySize, '\0');
    uint32_t x = 1;
    // The fixed seed gives the same bytes on every run. The top four bits of x pick the kind of
    // byte: 12 of 16 values give a letter that changes every 7 bytes, the rest give noise.
    for (size_t i = 0; i < data.size(); ++i) {
      x = x * 1664525u + 1013904223u;
      data[i] = (x >> 28) < 12 ? char('a' + (i / 7) % 26) : char(x >> 16);
    }
    // size goes in as the worst-case capacity and comes back as the real length, which the second
    // resize trims packed to.
    uLongf size = compressBound(uLong(data.size()));
    packed.resize(size);
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size,
              reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 6);
    packed.resize(size);

    std::string name = "big.bin";
    std::string header = ".kpk";
    // Appends the low n bytes of v, lowest first, whatever the host's byte order: put(out, 16, 4)
    // appends 10 00 00 00 in hex.
    auto put = [](std::string& out, uint32_t v, int n) {
      for (int i = 0; i < n; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    put(header, 1, 2);
    put(header, 1, 4);
    // The header is 4 + 2 + 4 + 4 + 2 = 16 bytes, so the stream starts at 16 and the index entry
    // right after it.
    put(header, uint32_t(16 + packed.size()), 4);
    put(header, 0, 2);
    std::string entry;
    put(entry, 1, 2);
    put(entry, uint32_t(name.size() + 1), 2);
    put(entry, 16, 4);
    put(entry, uint32_t(kEntrySize), 4);
    put(entry, uint32_t(packed.size()), 4);
    entry += name;
    entry.push_back('\0');
    path = "/tmp/kestal_bench_" + std::to_string(getpid()) + ".kpk";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(header.data(), 1, header.size(), f);
    std::fwrite(packed.data(), 1, packed.size(), f);
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
  }
  ~Fixture() { std::remove(path.c_str()); }
};

// Built on the first call, which both benchmarks make before their timed loops, so compression is
// not measured.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_PackageEntryRead(benchmark::State& state) {
  Fixture& f = Shared();
  auto package = kestal::OpenPackage(f.path, false);
  std::vector<char> buffer(size_t(state.range(0)));
  for (auto _ : state) {
    // Reopened each iteration to start again at the first byte, so the cost of opening is part of
    // the figure.
    auto file = package->Open("big.bin", kestal::kFileRead);
    size_t total = 0;
    int got;
    while ((got = file->Read(buffer.data(), int(buffer.size()))) > 0) total += size_t(got);
    if (total != kEntrySize) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntrySize));
}
BENCHMARK(BM_PackageEntryRead)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

// The reference: zlib's uncompress of the whole stream from memory.
void BM_ZlibInflateDirect(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<Bytef> out(kEntrySize);
  for (auto _ : state) {
    // Reset each time because uncompress reads it as the capacity and overwrites it with the
    // length produced.
    uLongf size = out.size();
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(f.packed.data()),
                   uLong(f.packed.size())) != Z_OK || size != kEntrySize)
      state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntrySize));
}
BENCHMARK(BM_ZlibInflateDirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
