// Delay from play to the first frames mixed, on OpenAL's null back end (it
// mixes in real time, one update at a time like a sound card). The reference
// is the device's own update period, reported as a counter beside it, with
// the latency OpenAL states for the device.
#include <benchmark/benchmark.h>

#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "files/DefaultFileSystem.h"
#include "platform/audio/Audio.h"

namespace {

const bool kBackendChosen = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

std::string MakeTone() {
  std::string path = "/tmp/kestal_bench_tone.wav";
  std::system(("sox -V1 -n -r 44100 -c 1 -b 16 " + path + " synth 1 sine 440").c_str());
  return path;
}

void PlayToFirstFrames(benchmark::State& state, bool streaming) {
  kestal::EngineConfig config;
  if (!kestal::OpenAudio(config) || kestal::GetSoundDeviceName() == "null") {
    state.SkipWithError("no OpenAL device");
    return;
  }
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  ALCint refresh = 0;
  alcGetIntegerv(device, ALC_REFRESH, 1, &refresh);
  auto sound = kestal::OpenSound(kestal::DiskFileSystem().Open(MakeTone(), kestal::kFileRead),
                                 streaming);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    sound->Play();
    while (sound->GetPosition() == 0) std::this_thread::yield();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    sound->Stop();
    sound->Reset();
    // Start the next play at a different point of the device's update cycle.
    std::this_thread::sleep_for(std::chrono::microseconds(7919 * (state.iterations() % 5)));
  }
  ALCint64SOFT latency = 0;
  auto get64 = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
      alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  if (get64 && alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
    get64(device, ALC_DEVICE_LATENCY_SOFT, 1, &latency);
  state.counters["update_period_ms"] = refresh > 0 ? 1000.0 / refresh : 0;
  state.counters["device_latency_ms"] = latency / 1e6;
  sound.reset();
  kestal::CloseAudio();
}

void BM_PlayToFirstFramesStreamed(benchmark::State& state) { PlayToFirstFrames(state, true); }
void BM_PlayToFirstFramesWhole(benchmark::State& state) { PlayToFirstFrames(state, false); }

BENCHMARK(BM_PlayToFirstFramesStreamed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_PlayToFirstFramesWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
