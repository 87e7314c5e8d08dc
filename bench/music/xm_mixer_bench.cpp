// Cost of mixing one 20 ms block (884 frames: the ticks that fall into it, every voice,
// the 16-bit conversion) for the demo's own module, the embedded XMAUDIO 142. The audio
// thread must stay far below 20 ms per block; the worst block over the first minute is
// reported beside the average, in the thread's CPU time, so that a block during which
// the machine ran something else does not count that as mixing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "music/xm_block_ring.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"

namespace {

constexpr int kDemoModule = 142;
constexpr double kBlockMicroseconds = 1e6 * kXmBlockFrames / kXmOutputRate;

XmSong* demo_song() {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  return xm_load(kDemoModule);
}

double thread_microseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e6 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_nsec);
}

int active_voices(const XmPlayer& p) {
  return static_cast<int>(std::count_if(std::begin(p.voices), std::end(p.voices),
                                        [](const XmVoice& v) { return v.sample != nullptr; }));
}

// Blocks in a row, the song looping as in the demo.
void BM_FillBlock(benchmark::State& state) {
  XmSong* song = demo_song();
  if (song == nullptr) {
    state.SkipWithError("XMAUDIO 142 did not load");
    return;
  }
  auto ring = std::make_unique<XmBlockRing>();
  xm_ring_start(ring.get(), song);
  for (auto _ : state) {
    xm_fill_block(ring.get());
    benchmark::DoNotOptimize(ring->pcm[0]);
  }
  state.counters["blocks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["voices_now"] = active_voices(ring->player);
  xm_free(song);
}

// The first minute block by block: mean and worst block, and the worst as a share of
// the block's 20 ms of sound.
void BM_FirstMinuteWorstBlock(benchmark::State& state) {
  XmSong* song = demo_song();
  if (song == nullptr) {
    state.SkipWithError("XMAUDIO 142 did not load");
    return;
  }
  auto ring = std::make_unique<XmBlockRing>();
  const int blocks = 60 * kXmOutputRate / kXmBlockFrames;
  double worst = 0, total = 0;
  int most_voices = 0;
  for (auto _ : state) {
    xm_ring_start(ring.get(), song);
    for (int b = 0; b < blocks; ++b) {
      const double t0 = thread_microseconds();
      xm_fill_block(ring.get());
      const double us = thread_microseconds() - t0;
      worst = std::max(worst, us);
      total += us;
      most_voices = std::max(most_voices, active_voices(ring->player));
    }
  }
  const double mean = total / (static_cast<double>(blocks) * static_cast<double>(state.iterations()));
  state.counters["mean_us"] = mean;
  state.counters["worst_us"] = worst;
  state.counters["worst_%_of_20ms"] = 100.0 * worst / kBlockMicroseconds;
  state.counters["mean_%_of_20ms"] = 100.0 * mean / kBlockMicroseconds;
  state.counters["most_voices"] = most_voices;
  xm_free(song);
}

BENCHMARK(BM_FillBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstMinuteWorstBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
