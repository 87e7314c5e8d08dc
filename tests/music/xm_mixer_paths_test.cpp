// The fast mixer against the scalar one (xm_mix_scalar: plain code, one frame at a
// time, a pass ending at every boundary), bit for bit: the output floats and the voice
// state after every request. Both ways of the fast mixer are held to it, with and
// without the eight-frame AVX2 groups (where the processor has them), on a table of
// voice situations and on whole songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mix_voice.h"
#include "music/xm_mixer.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kOne = int64_t{1} << 32;

struct Situation {
  const char* name;
  XmLoopKind kind;
  uint32_t length;
  uint32_t loop_start;
  uint32_t loop_length;
  bool eight_bit;    // values in steps of 256, as the loader widens 8-bit samples
  double increment;  // frames per output frame
  double position;   // where the voice starts
  bool backward;     // a ping-pong voice on its way back
  int32_t gain;      // the gain the voice has reached (both sides, 0..255)
  int32_t left;      // targets; a target other than the gain starts a ramp
  int32_t right;
  int32_t offset;  // frames into the output where the first request starts
};

const Situation kSituations[] = {
    {"forward loop, wraps inside groups", XmLoopKind::Forward, 400, 100, 7, false, 1.37, 10.5, false, 200,
     200, 90, 0},
    {"forward loop of one frame", XmLoopKind::Forward, 50, 20, 1, false, 0.25, 3.0, false, 255, 255, 255, 1},
    {"forward loop, step the loop's length", XmLoopKind::Forward, 300, 40, 3, false, 3.0, 41.2, false, 128,
     64, 192, 0},
    {"forward loop, step longer than the loop", XmLoopKind::Forward, 300, 40, 3, false, 7.7, 0.0, false, 128,
     64, 192, 0},
    {"forward loop, long, near the data end", XmLoopKind::Forward, 5000, 0, 5000, false, 1.99, 4950.0, false,
     90, 90, 30, 1},
    {"ping-pong loop, forward", XmLoopKind::PingPong, 600, 200, 57, false, 0.8, 150.25, false, 255, 40, 255,
     0},
    {"ping-pong loop, backward", XmLoopKind::PingPong, 600, 200, 57, false, 1.6, 250.0, true, 255, 255, 0, 1},
    {"no loop, ends inside a request", XmLoopKind::None, 3000, 0, 0, false, 1.21, 1.0, false, 255, 255, 255,
     0},
    {"8-bit sample", XmLoopKind::Forward, 1000, 10, 900, true, 0.66, 0.0, false, 64, 64, 64, 1},
    {"ramp through a loop end", XmLoopKind::Forward, 200, 50, 150, false, 2.5, 190.0, false, 0, 255, 128, 0},
    {"ramp down to silence", XmLoopKind::Forward, 2000, 0, 2000, false, 0.9, 5.5, false, 255, 0, 0, 1},
    {"silent voice in a loop", XmLoopKind::Forward, 100, 0, 100, false, 1.1, 3.0, false, 0, 0, 0, 0},
    {"standing still", XmLoopKind::None, 100, 0, 0, false, 0.0, 42.75, false, 200, 200, 200, 1},
    {"very low pitch", XmLoopKind::Forward, 300, 0, 300, false, 0.0011, 12.9, false, 255, 255, 255, 0},
    {"two frames per frame", XmLoopKind::Forward, 9000, 0, 9000, false, 2.0, 0.5, false, 255, 100, 255, 1},
    {"just over two frames per frame", XmLoopKind::Forward, 9000, 0, 9000, false, 2.0001, 0.0, false, 255,
     255, 255, 0},
    {"three and a half frames per frame, to the data end", XmLoopKind::None, 9000, 0, 9000, false, 3.5,
     7000.25, false, 255, 255, 255, 0},
    {"very high pitch", XmLoopKind::Forward, 60000, 0, 60000, false, 180.3, 7.0, false, 255, 255, 255, 0},
};

// Noise with the loader's guard frames: the frame after the loop end is the one that
// follows it in playback.
XmSample make_sample(const Situation& c, bool loop_copy = true) {
  XmSample s;
  s.length = c.length;
  s.loop_kind = c.kind;
  s.loop_start = c.kind == XmLoopKind::None ? 0 : c.loop_start;
  s.loop_length = c.kind == XmLoopKind::None ? c.length : c.loop_length;
  s.data.assign(c.length + 8, 0);
  uint32_t seed = c.length * 2654435761u;
  for (uint32_t i = 0; i < c.length; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s.data[i] = c.eight_bit ? static_cast<int16_t>(static_cast<int8_t>(seed >> 24) * 256)
                            : static_cast<int16_t>(seed >> 16);
  }
  const uint32_t end = s.loop_start + s.loop_length;
  if (c.kind == XmLoopKind::Forward) s.data[end] = s.data[s.loop_start];
  if (c.kind == XmLoopKind::PingPong) s.data[end] = s.data[end - 1];
  if (loop_copy) xm_copy_short_loop(s);
  return s;
}

XmVoice make_voice(const Situation& c, const XmSample* s) {
  XmVoice v{};
  v.sample = s;
  const auto step = static_cast<int64_t>(c.increment * static_cast<double>(kOne));
  v.increment = static_cast<int32_t>(step >> 32);
  v.increment_fraction = static_cast<uint32_t>(step);
  const auto pos = static_cast<int64_t>(c.position * static_cast<double>(kOne));
  v.position = static_cast<int32_t>(pos >> 32);
  v.fraction = static_cast<uint32_t>(pos);
  v.direction = c.backward ? kXmBackward : kXmForward;
  v.left_target = c.left;
  v.right_target = c.right;
  v.ramp_left_target = v.ramp_right_target = c.gain;
  v.left_gain = v.right_gain = c.gain * 256;
  return v;
}

// A steady voice mixed after the one under test, so that the order in which the two
// are added to each output float counts too.
XmSample second_sample(bool loop_copy) {
  return make_sample({"", XmLoopKind::Forward, 700, 100, 333, false, 0, 0, false, 0, 0, 0, 0}, loop_copy);
}

void expect_same_voice(const XmVoice& x, const XmVoice& y, const std::string& where) {
  EXPECT_EQ(x.sample, y.sample) << where;
  EXPECT_EQ(x.position, y.position) << where;
  EXPECT_EQ(x.fraction, y.fraction) << where;
  EXPECT_EQ(x.direction, y.direction) << where;
  EXPECT_EQ(x.ramp_frames, y.ramp_frames) << where;
  EXPECT_EQ(x.left_gain, y.left_gain) << where;
  EXPECT_EQ(x.right_gain, y.right_gain) << where;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The vector paths a processor may take: everything it has, then without the widest.
struct VectorPath {
  const char* name;
  bool avx2;
  bool avx512;
};
constexpr VectorPath kPaths[] = {
    {"", true, true}, {" (no AVX-512)", true, false}, {" (SSE2 only)", false, false}};

class AllowPath {
 public:
  explicit AllowPath(const VectorPath& p) {
    xm_mix_allow_avx2(p.avx2);
    xm_mix_allow_avx512(p.avx512);
  }
  ~AllowPath() {
    xm_mix_allow_avx2(true);
    xm_mix_allow_avx512(true);
  }
};

TEST(XmMixerPaths, VoiceSituationsMatchTheScalarMixerBitForBit) {
  const int32_t requests[] = {884, 441, 3, 1000, 17, 884, 5, 2048};
  // Short loops run through their repeated copy, as the loader makes it, and through
  // the sample itself, as without one.
  for (const bool copy : {true, false}) {
    const XmSample other = second_sample(copy);
    for (const VectorPath& path : kPaths) {
      AllowPath allow(path);
      for (const Situation& c : kSituations) {
        const XmSample s = make_sample(c, copy);
        auto fast = std::make_unique<XmPlayer>();
        auto scalar = std::make_unique<XmPlayer>();
        fast->voices[3] = scalar->voices[3] = make_voice(c, &s);
        const Situation second{
            "", XmLoopKind::Forward, 700, 100, 333, false, 0.7071, 99.0, false, 200, 200, 50, 0};
        fast->voices[7] = scalar->voices[7] = make_voice(second, &other);
        uint32_t seed = 99;
        for (size_t r = 0; r < std::size(requests); ++r) {
          const std::string where = std::string(c.name) + path.name + (copy ? "" : " (no loop copy)") +
                                    ", request " + std::to_string(r);
          // Output that already holds sound, so the additions round as in a real mix.
          std::vector<float> a(2 * static_cast<size_t>(requests[r] + c.offset));
          for (float& x : a) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(static_cast<int32_t>(seed) >> 12) / 64.0f;
          }
          std::vector<float> b = a;
          xm_mix(fast.get(), a.data() + 2 * c.offset, requests[r]);
          xm_mix_scalar(scalar.get(), b.data() + 2 * c.offset, requests[r]);
          EXPECT_TRUE(same_bits(a, b)) << where;
          expect_same_voice(fast->voices[3], scalar->voices[3], where);
          expect_same_voice(fast->voices[7], scalar->voices[7], where);
          if (r == 3) fast->voices[3].left_target = scalar->voices[3].left_target = 33;  // a ramp mid-song
        }
      }
    }
  }
}

// The song's first `seconds` as the block filler mixes them.
std::vector<float> render(intptr_t name, void (*mix)(XmPlayer*, float*, int32_t), double seconds) {
  XmSong* song = xm_load(name);
  EXPECT_NE(song, nullptr);
  if (song == nullptr) return {};
  const auto blocks = static_cast<int64_t>(seconds * kXmOutputRate / kXmBlockFrames);
  std::vector<float> out(static_cast<size_t>(2 * blocks * kXmBlockFrames), 0.0f);
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  int32_t left = 0;
  for (int64_t b = 0; b < blocks; ++b) {
    for (int32_t done = 0; done < kXmBlockFrames;) {
      if (left <= 0) {
        xm_tick(player.get());
        left = std::max(1, player->state.samples_per_tick);
      }
      const int32_t n = std::min(left, kXmBlockFrames - done);
      mix(player.get(), out.data() + 2 * (b * kXmBlockFrames + done), n);
      done += n;
      left -= n;
    }
  }
  xm_free(song);
  return out;
}

void expect_song_matches(intptr_t name, const std::string& what, double seconds) {
  const std::vector<float> scalar = render(name, xm_mix_scalar, seconds);
  for (const VectorPath& path : kPaths) {
    AllowPath allow(path);
    EXPECT_TRUE(same_bits(render(name, xm_mix, seconds), scalar)) << what << path.name;
  }
}

TEST(XmMixerPaths, DemoModuleMatchesTheScalarMixerBitForBit) {
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  expect_song_matches(142, "XMAUDIO 142", 120.0);
}

TEST(XmMixerPaths, TestModulesMatchTheScalarMixerBitForBit) {
  if (!fs::is_directory(KELVARON_XM_TESTDATA)) GTEST_SKIP() << "no test modules at " << KELVARON_XM_TESTDATA;
  std::vector<fs::path> modules;
  for (const auto& e : fs::directory_iterator(KELVARON_XM_TESTDATA))
    if (e.path().extension() == ".xm") modules.push_back(e.path());
  std::sort(modules.begin(), modules.end());
  xm_use_file_io();
  for (const fs::path& path : modules) {
    std::string reason;
    XmSong* probe = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
    if (probe == nullptr) continue;  // refused modules have their own test
    xm_free(probe);
    expect_song_matches(reinterpret_cast<intptr_t>(path.c_str()), path.filename().string(), 30.0);
  }
}

}  // namespace
