// Our player against libxmp and libopenmpt on the same modules: each renders the same
// number of frames at 44100 Hz, 16-bit stereo, linear interpolation, in blocks of 884
// frames into memory (no file is written). Loading and starting are outside the timing.
// The runs are interleaved (ours, libxmp, libopenmpt, then again, the order rotating) in
// one process and each player's figure is the median of its runs, in thread CPU time, so
// that other work on a shared machine touches all three alike. Our renders also count
// the operator new calls they make (there should be none).
//
//   xm_peer_bench [--seconds S] [--runs N] [MODULE.xm ...]
//
// Without modules it takes the demo's module from the build and the two real songs of
// the shared test modules.
#include <libopenmpt/libopenmpt.hpp>
#include <xmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../allocation_counter.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_block_ring.h"
#include "music/xm_mixer.h"

namespace {

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::vector<char> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// One player on one module: `render` plays the module from its start for `frames`
// frames and returns a sum of the output, so that no compiler can drop the work.
struct Peer {
  const char* name;
  std::function<long long(int64_t frames)> render;
  std::vector<double> seconds;
};

Peer ours(XmSong* song, XmBlockRing* ring) {
  return {"kelvaron",
          [song, ring](int64_t frames) {
            xm_ring_start(ring, song);
            long long sum = 0;
            for (int64_t done = 0; done < frames; done += kXmBlockFrames) {
              const int32_t block = ring->mix_index;
              xm_fill_block(ring);
              sum += ring->pcm[2 * block * kXmBlockFrames];
            }
            return sum;
          },
          {}};
}

Peer libxmp(xmp_context ctx) {
  return {"libxmp",
          [ctx](int64_t frames) {
            int16_t pcm[2 * kXmBlockFrames];
            xmp_start_player(ctx, kXmOutputRate, 0);
            xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
            long long sum = 0;
            for (int64_t done = 0; done < frames; done += kXmBlockFrames) {
              xmp_play_buffer(ctx, pcm, static_cast<int>(sizeof pcm), 0);  // 0: loop forever
              sum += pcm[0];
            }
            xmp_end_player(ctx);
            return sum;
          },
          {}};
}

Peer libopenmpt(openmpt::module* mod) {
  return {"libopenmpt",
          [mod](int64_t frames) {
            int16_t pcm[2 * kXmBlockFrames];
            mod->set_position_order_row(0, 0);
            long long sum = 0;
            for (int64_t done = 0; done < frames; done += kXmBlockFrames) {
              mod->read_interleaved_stereo(kXmOutputRate, kXmBlockFrames, pcm);
              sum += pcm[0];
            }
            return sum;
          },
          {}};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

bool bench_module(const std::string& path, double seconds, int runs) {
  std::vector<char> bytes = read_file(path);
  std::string reason;
  XmSong* song = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
  if (bytes.empty() || song == nullptr) {
    std::fprintf(stderr, "%s: cannot load (%s)\n", path.c_str(), reason.c_str());
    return false;
  }
  auto ring = std::make_unique<XmBlockRing>();
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    std::fprintf(stderr, "%s: libxmp cannot load it\n", path.c_str());
    xmp_free_context(ctx);
    xm_free(song);
    return false;
  }
  openmpt::module mod(bytes.data(), bytes.size());
  mod.set_repeat_count(-1);
  mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 2);  // linear

  const auto frames = static_cast<int64_t>(seconds * kXmOutputRate);
  Peer peers[] = {ours(song, ring.get()), libxmp(ctx), libopenmpt(&mod)};
  long long checksum = 0;
  long our_allocations = 0;
  for (int r = 0; r < runs; ++r) {
    for (size_t k = 0; k < std::size(peers); ++k) {
      Peer& p = peers[(k + static_cast<size_t>(r)) % std::size(peers)];
      const long allocations = allocationCount();
      const double t0 = thread_seconds();
      checksum += p.render(frames);
      const double t1 = thread_seconds();
      if (&p == &peers[0]) our_allocations += allocationCount() - allocations;
      p.seconds.push_back(t1 - t0);
    }
  }
  const char* base = std::strrchr(path.c_str(), '/');
  std::printf("%s: %.0f s of sound, %d interleaved runs (checksum %lld)\n", base ? base + 1 : path.c_str(),
              seconds, runs, checksum);
  double rate[3];
  for (size_t k = 0; k < std::size(peers); ++k) {
    const double t = median(peers[k].seconds);
    rate[k] = static_cast<double>(frames) / t;
    std::printf("  %-11s %8.3f s  %12.0f frames/s  %6.0fx real time\n", peers[k].name, t, rate[k],
                rate[k] / kXmOutputRate);
  }
  const double faster_peer = std::max(rate[1], rate[2]);
  std::printf("  ratio to the faster peer (%s): %.2f\n", rate[1] >= rate[2] ? "libxmp" : "libopenmpt",
              rate[0] / faster_peer);
  std::printf("  operator new calls in our renders: %ld\n", our_allocations);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  xm_free(song);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  int runs = 7;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    else modules.push_back(a);
  }
  if (modules.empty()) {
    modules = {KELVARON_DEMO_MODULE, KELVARON_XM_TESTDATA "/xyce-dans_la_rue.xm",
               KELVARON_XM_TESTDATA "/roadblas.xm"};
  }
  if (seconds <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: xm_peer_bench [--seconds S] [--runs N] [MODULE.xm ...]\n");
    return 2;
  }
  xm_set_file_io(file_stream_open, file_stream_close, file_stream_read, file_stream_seek, file_stream_tell);
  bool ok = true;
  for (const std::string& m : modules) ok = bench_module(m, seconds, runs) && ok;
  return ok ? 0 : 1;
}
