// Cost of the sequencer alone (ticks without mixing) and of loading a module, on two
// test modules: a 4-channel song with many effects and a 22-channel one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_player.h"

namespace {

std::string module_path(const char* name) { return std::string(KELVARON_XM_TESTDATA) + "/" + name; }

XmSong* load(const std::string& path) {
  xm_use_file_io();
  return xm_load(reinterpret_cast<intptr_t>(path.c_str()));
}

void BM_Tick(benchmark::State& state, const char* name) {
  XmSong* song = load(module_path(name));
  if (song == nullptr) {
    state.SkipWithError("module did not load");
    return;
  }
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  for (auto _ : state) {
    xm_tick(player.get());
    benchmark::DoNotOptimize(player->voices[0].volume);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["channels"] = song->channels;
  xm_free(song);
}

void BM_Load(benchmark::State& state, const char* name) {
  std::string path = module_path(name);
  for (auto _ : state) {
    XmSong* song = load(path);
    benchmark::DoNotOptimize(song);
    xm_free(song);
  }
}

BENCHMARK_CAPTURE(BM_Tick, roadblas, "roadblas.xm");
BENCHMARK_CAPTURE(BM_Tick, xyce_dans_la_rue, "xyce-dans_la_rue.xm");
BENCHMARK_CAPTURE(BM_Load, roadblas, "roadblas.xm");
BENCHMARK_CAPTURE(BM_Load, TremoloWaveforms, "TremoloWaveforms.xm");

}  // namespace

BENCHMARK_MAIN();
