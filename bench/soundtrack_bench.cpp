// How long the soundtrack takes to compute at build time, by stage.
#include <benchmark/benchmark.h>

#include "arranger.h"
#include "instruments.h"
#include "xm_writer.h"

namespace {

// Each pass makes a new module, so every timed arrangement writes into one freshly made rather
// than one filled by the last pass.
void BM_ArrangeSong(benchmark::State& state) {
  for (auto _ : state) {
    soundtrack::XmModuleData module;
    benchmark::DoNotOptimize(soundtrack::arrange(soundtrack::kelvaron_song(), module));
  }
}
BENCHMARK(BM_ArrangeSong)->Unit(benchmark::kMillisecond);

void BM_SynthesiseInstruments(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(soundtrack::build_instruments());
}
BENCHMARK(BM_SynthesiseInstruments)->Unit(benchmark::kMillisecond);

// Arranging and synthesising happen once, before the loop, so only write_xm is timed; the same
// byte vector is handed to every pass.
void BM_WriteModule(benchmark::State& state) {
  soundtrack::XmModuleData module;
  soundtrack::arrange(soundtrack::kelvaron_song(), module);
  module.instruments = soundtrack::build_instruments();
  std::vector<uint8_t> bytes;
  for (auto _ : state) benchmark::DoNotOptimize(soundtrack::write_xm(module, bytes));
  // Reports the byte vector's size as it stands after the final pass.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
