// Playback through the wave-out contract: the audio thread refills the ring behind the
// play cursor and the queries report the block being heard, about two seconds behind
// the mixing. The offline sink on the virtual clock plays the part of the device, so
// every position is known in advance; a reference ring mixed on this thread says what
// each block must hold.
#include <gtest/gtest.h>
#include <unistd.h>  // getpid

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "music/xm_block_ring.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_output.h"
#include "music/xm_timeline.h"
#include "platform/clock.h"
#include "platform/wave_out.h"
#include "support/counting_sink.h"
#include "support/thread_refusal.h"
#include "xm_test_song.h"
#include "xm_testdata.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kClockStart = 5000;

// Two 16-row patterns at speed 2: the row changes every 2 ticks (40 ms).
struct BusySong {
  TestSong t{1, {16, 16}};
  BusySong() {
    t.song().default_tempo = 2;
    XmInstrument& ins = t.add_instrument(SampleDesc{.length = 2000, .loop_start = 0, .loop_length = 2000});
    for (uint32_t i = 0; i < 2000; ++i)
      ins.sample_store[0].data[i] = static_cast<int16_t>(12000 * std::sin(i * 0.05));
    ins.sample_store[0].data[2000] = ins.sample_store[0].data[0];
    for (int p = 0; p < 2; ++p)
      for (int r = 0; r < 16; r += 4) t.set(p, r, 0, note(static_cast<uint8_t>(40 + r + p), 1));
  }
  XmSong* song() { return &t.song(); }
};

// What the device must play and what the queries must say, block by block of the stream.
struct Reference {
  std::vector<XmBlockPosition> positions;
  std::vector<int16_t> pcm;
  Reference(XmSong* song, int blocks) {
    auto ring = std::make_unique<XmBlockRing>();
    xm_ring_start(ring.get(), song);
    for (int b = 0; b < blocks; ++b) {
      int32_t index = ring->mix_index;
      xm_fill_block(ring.get());
      positions.push_back(xm_block_position(*ring, index));
      const int16_t* p = ring->pcm + 2 * index * kXmBlockFrames;
      pcm.insert(pcm.end(), p, p + 2 * kXmBlockFrames);
    }
  }
};

bool wait_for_heard_block(int32_t block) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (xm_heard_block() != block) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int64_t frames_at(uint32_t ms) { return int64_t{ms} * kXmOutputRate / 1000; }

class XmOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaron-xm-output-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    clock_use_virtual(kClockStart);
    wave_out_use_offline(dir_ / "heard.wav");
    xm_output_set_pacing(XmPacing::kCallerSteps);
  }
  void TearDown() override {
    xm_stop(song_.song());
    xm_output_set_mix(0, 100);
    clock_use_real();
    wave_out_use_device();
    xm_output_set_pacing(XmPacing::kAudioThread);
    fs::remove_all(dir_);
  }
  // Moves the clock to `ms` after the start and lets playback follow: one step of the
  // caller, or a wait for the audio thread.
  int64_t play_until(uint32_t ms) {
    clock_set_virtual(kClockStart + ms);
    xm_output_step();
    int64_t block = frames_at(ms) / kXmBlockFrames;
    EXPECT_TRUE(wait_for_heard_block(static_cast<int32_t>(block % kXmRingBlocks))) << ms << " ms";
    return block;
  }
  fs::path dir_;
  BusySong song_;
};

// The same, once paced by the caller's steps and once by the audio thread.
class XmOutputPaced : public XmOutput, public ::testing::WithParamInterface<XmPacing> {
 protected:
  void SetUp() override {
    XmOutput::SetUp();
    xm_output_set_pacing(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Pacing, XmOutputPaced,
                         ::testing::Values(XmPacing::kCallerSteps, XmPacing::kAudioThread),
                         [](const auto& info) {
                           return info.param == XmPacing::kCallerSteps ? "CallerSteps" : "AudioThread";
                         });

TEST_P(XmOutputPaced, QueriesReportTheBlockBeingHeard) {
  Reference ref(song_.song(), 400);
  ASSERT_TRUE(xm_play(song_.song()));
  EXPECT_STREQ(xm_output_name(), "offline");
  // Straight after the start: the end of the first block, not two seconds ahead.
  EXPECT_EQ(xm_get_order(song_.song()), ref.positions[0].order);
  EXPECT_EQ(xm_get_row(song_.song()), ref.positions[0].row);
  int behind = 0;
  for (uint32_t ms = 70; ms < 7000; ms += 70) {
    int64_t block = play_until(ms);
    const XmBlockPosition& want = ref.positions[static_cast<size_t>(block)];
    const XmBlockPosition got = xm_get_position(song_.song());
    ASSERT_EQ(got.order, want.order) << ms << " ms";
    ASSERT_EQ(got.row, want.row) << ms << " ms";
    // The mixer has gone 99 blocks further by now.
    const XmBlockPosition& mixed = ref.positions[static_cast<size_t>(block + 99)];
    behind += mixed.row != want.row || mixed.order != want.order;
  }
  EXPECT_GT(behind, 90);
}

// Frames at 1, 2 and 60 per second each take the records of every block heard since
// the frame before: together, every block once, in the order heard, whatever the rate.
TEST_P(XmOutputPaced, HeardPositionsGiveEveryBlockOnceInOrder) {
  Reference ref(song_.song(), 400);
  for (int fps : {1, 2, 60}) {
    SCOPED_TRACE(fps);
    clock_set_virtual(kClockStart);
    ASSERT_TRUE(xm_play(song_.song()));
    std::vector<XmBlockPosition> taken;
    uint64_t next = 0;
    XmBlockPosition heard[kXmHeardBlocksKept];
    int64_t last_block = 0;
    for (int frame = 0; frame <= 6 * fps; ++frame) {
      last_block = play_until(static_cast<uint32_t>(frame * 1000 / fps));
      const int32_t n = xm_get_heard_positions(song_.song(), &next, heard, kXmHeardBlocksKept);
      taken.insert(taken.end(), heard, heard + n);
    }
    ASSERT_EQ(taken.size(), static_cast<size_t>(last_block + 1));
    for (size_t b = 0; b < taken.size(); ++b) {
      ASSERT_EQ(taken[b].order, ref.positions[b].order) << "block " << b;
      ASSERT_EQ(taken[b].row, ref.positions[b].row) << "block " << b;
    }
  }
}

TEST_F(XmOutput, HeardPositionsKeepTheNewestWhenMoreWaitAndRestartWithPlayback) {
  Reference ref(song_.song(), 100);
  ASSERT_TRUE(xm_play(song_.song()));
  uint64_t next = 0;
  XmBlockPosition heard[kXmHeardBlocksKept];
  play_until(1000);  // blocks 0 .. 49 heard
  ASSERT_EQ(xm_get_heard_positions(song_.song(), &next, heard, 3), 3);
  EXPECT_EQ(next, 50u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(heard[i].row, ref.positions[static_cast<size_t>(47 + i)].row);
  EXPECT_EQ(xm_get_heard_positions(song_.song(), &next, heard, 3), 0) << "nothing new heard";
  // A new start numbers its blocks from 0 again; the reader starts over with it.
  clock_set_virtual(kClockStart);
  ASSERT_TRUE(xm_play(song_.song()));
  ASSERT_EQ(xm_get_heard_positions(song_.song(), &next, heard, kXmHeardBlocksKept), 1);
  EXPECT_EQ(heard[0].row, ref.positions[0].row);
  EXPECT_EQ(next, 1u);
  // Without playback, the answer of the single queries: one record at 0, 0.
  xm_stop(song_.song());
  next = 7;
  ASSERT_EQ(xm_get_heard_positions(song_.song(), &next, heard, kXmHeardBlocksKept), 1);
  EXPECT_EQ(heard[0].order, 0);
  EXPECT_EQ(heard[0].row, 0);
  EXPECT_EQ(next, 7u);
}

TEST_F(XmOutput, DevicePlaysExactlyTheMixedStream) {
  Reference ref(song_.song(), 400);
  ASSERT_TRUE(xm_play(song_.song()));
  // Steps below the ring's two seconds, over several laps of the ring.
  for (uint32_t ms = 0; ms <= 6500; ms += 650) play_until(ms);
  xm_stop(song_.song());
  std::ifstream f(dir_ / "heard.wav", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t frames = static_cast<size_t>(frames_at(6500));
  ASSERT_EQ(bytes.size(), 44 + frames * 4);
  EXPECT_EQ(std::memcmp(bytes.data() + 44, ref.pcm.data(), frames * 4), 0);
}

// The heard stream from its start, in frames.
std::vector<int16_t> heard_pcm(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<int16_t> pcm(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
  std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
  return pcm;
}

// Muting reaches the blocks mixed two seconds ahead: what lies more than ten blocks
// (200 ms) past the one heard is mixed again, muted; the ten before stay as mixed.
TEST_F(XmOutput, AChangeOfTheMixReachesTheBlocksMixedAhead) {
  Reference ref(song_.song(), 400);
  ASSERT_TRUE(xm_play(song_.song()));
  const int64_t heard = play_until(1000);
  xm_output_set_mix(1, 100);  // the song's one channel
  for (uint32_t ms = 1000; ms <= 4000; ms += 500) play_until(ms);
  xm_stop(song_.song());
  const std::vector<int16_t> pcm = heard_pcm(dir_ / "heard.wav");
  const size_t kept = static_cast<size_t>(heard + 10) * kXmBlockFrames * 2;
  ASSERT_EQ(pcm.size(), static_cast<size_t>(frames_at(4000)) * 2);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(kept), ref.pcm.begin()));
  EXPECT_TRUE(std::any_of(pcm.begin() + static_cast<std::ptrdiff_t>(kept) - 100,
                          pcm.begin() + static_cast<std::ptrdiff_t>(kept), [](int16_t v) { return v != 0; }))
      << "the song sounds up to there";
  EXPECT_TRUE(std::all_of(pcm.begin() + static_cast<std::ptrdiff_t>(kept), pcm.end(), [](int16_t v) { return v == 0; }))
      << "and is muted from there on";
}

// A start by time plays the stream the whole song makes from the block holding the time.
TEST_F(XmOutput, PlayAtAFramePlaysTheWholeStreamFromItsBlock) {
  Reference ref(song_.song(), 400);
  int64_t start = -1;
  ASSERT_TRUE(xm_play_at(song_.song(), 100 * kXmBlockFrames + 500, &start));
  EXPECT_EQ(start, 100 * kXmBlockFrames);
  for (uint32_t ms = 0; ms <= 3000; ms += 500) play_until(ms);
  xm_stop(song_.song());
  const std::vector<int16_t> pcm = heard_pcm(dir_ / "heard.wav");
  ASSERT_EQ(pcm.size(), static_cast<size_t>(frames_at(3000)) * 2);
  EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), ref.pcm.begin() + 100 * kXmBlockFrames * 2));
  EXPECT_FALSE(xm_play_at(song_.song(), -1, nullptr));
}

uint32_t le32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

std::vector<char> read_all(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A run that never gets to close its file (killed, crashed) leaves a valid WAV: its
// header never claims more than the file holds, and it trails the sound played by less
// than the writer's half second between rewrites (plus a piece); a skip leaves out what
// played before it. Closed, the header describes the whole file.
TEST_F(XmOutput, TheFileIsValidWhilePlayingAndStartsAtTheSkip) {
  Reference ref(song_.song(), 100);
  for (uint32_t skip_ms : {0u, 300u}) {
    SCOPED_TRACE(skip_ms);
    const fs::path file = dir_ / ("skip" + std::to_string(skip_ms) + ".wav");
    wave_out_use_offline(file, skip_ms);
    clock_set_virtual(kClockStart);
    ASSERT_TRUE(xm_play(song_.song()));
    for (uint32_t ms = 0; ms <= 900; ms += 100) play_until(ms);
    const std::vector<char> bytes = read_all(file);  // still open
    ASSERT_GE(bytes.size(), 44u);
    const size_t played = static_cast<size_t>(frames_at(900) - frames_at(skip_ms)) * 4;
    const size_t stated = le32(bytes, 40);
    EXPECT_LE(stated, bytes.size() - 44);
    EXPECT_EQ(stated % 4, 0u);
    EXPECT_EQ(le32(bytes, 4), stated + 36);
    EXPECT_LE(stated, played);
    EXPECT_LT(played - std::min(stated, played), static_cast<size_t>(frames_at(600)) * 4);
    EXPECT_EQ(std::memcmp(bytes.data() + 44, ref.pcm.data() + 2 * frames_at(skip_ms), stated), 0);
    xm_stop(song_.song());
    const std::vector<char> closed = read_all(file);
    ASSERT_GE(closed.size(), 44u + played);
    EXPECT_EQ(le32(closed, 40), closed.size() - 44);
  }
}

TEST_F(XmOutput, PlayAgainRestartsFromTheTop) {
  Reference ref(song_.song(), 2);
  ASSERT_TRUE(xm_play(song_.song()));
  play_until(3000);
  EXPECT_NE(xm_get_row(song_.song()), ref.positions[0].row);
  ASSERT_TRUE(xm_play(song_.song()));
  EXPECT_EQ(xm_heard_block(), 0);
  EXPECT_EQ(xm_get_order(song_.song()), ref.positions[0].order);
  EXPECT_EQ(xm_get_row(song_.song()), ref.positions[0].row);
  EXPECT_TRUE(xm_stop(song_.song()));
  EXPECT_TRUE(xm_stop(song_.song())) << "a second stop finds nothing to release";
  EXPECT_EQ(xm_get_row(song_.song()), 0);
  EXPECT_STREQ(xm_output_name(), "closed");
}

// A pause holds the device's position: nothing is heard, the heard block waits, and on
// resuming the stream goes on exactly where it stopped, nothing lost or played twice.
TEST_F(XmOutput, PauseHoldsTheHeardBlockAndLosesNothing) {
  Reference ref(song_.song(), 200);
  EXPECT_FALSE(xm_pause(song_.song(), true)) << "nothing plays yet";
  ASSERT_TRUE(xm_play(song_.song()));
  play_until(500);
  const int32_t held = xm_heard_block();
  ASSERT_TRUE(xm_pause(song_.song(), true));
  clock_set_virtual(kClockStart + 1500);
  xm_output_step();
  EXPECT_EQ(xm_heard_block(), held);
  EXPECT_EQ(xm_get_row(song_.song()), ref.positions[static_cast<size_t>(held)].row);
  ASSERT_TRUE(xm_pause(song_.song(), false));
  clock_set_virtual(kClockStart + 2500);
  xm_output_step();
  EXPECT_EQ(xm_heard_block(), frames_at(1500) / kXmBlockFrames) << "1.5 s played";
  xm_stop(song_.song());
  const std::vector<char> bytes = read_all(dir_ / "heard.wav");
  const size_t frames = static_cast<size_t>(frames_at(1500));
  ASSERT_EQ(bytes.size(), 44 + frames * 4);
  EXPECT_EQ(std::memcmp(bytes.data() + 44, ref.pcm.data(), frames * 4), 0);
}

// The silent sink's clock pauses too, with the audio thread asking all along.
TEST_F(XmOutput, SilentSinkPausesItsClock) {
  clock_use_real();
  wave_out_use_silent();
  xm_output_set_pacing(XmPacing::kAudioThread);
  ASSERT_TRUE(xm_play(song_.song()));
  ASSERT_TRUE(wait_for_heard_block(3));
  ASSERT_TRUE(xm_pause(song_.song(), true));
  // The audio thread reads the sink's position every few milliseconds: the block the
  // pause stopped in may reach the heard block at its next look (later on a slow or
  // emulated machine), and nothing after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const int32_t held = xm_heard_block();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // 10 blocks of real time
  EXPECT_EQ(xm_heard_block(), held);
  ASSERT_TRUE(xm_pause(song_.song(), false));
  EXPECT_TRUE(wait_for_heard_block(held + 3)) << "going on from where it paused";
}

// Playback from an order position: the first block heard is that position's first row,
// at the song time the row timeline gives it; an order outside the song is refused.
TEST_F(XmOutput, PlayFromAnOrderStartsThere) {
  int64_t order1 = -1;
  xm_row_timeline(song_.song(), -1, [&](const XmRowStart& r) {
    if (order1 < 0 && r.order == 1) order1 = r.frame;
  });
  int64_t start = -1;
  ASSERT_TRUE(xm_play_from(song_.song(), 1, &start));
  EXPECT_EQ(start, order1);
  EXPECT_EQ(xm_get_order(song_.song()), 1);
  EXPECT_EQ(xm_get_row(song_.song()), 0);
  // A block's record is the position at its end; a row lasts 2 ticks of 882 frames.
  const int64_t block = play_until(200);
  EXPECT_EQ(xm_get_order(song_.song()), 1);
  EXPECT_EQ(xm_get_row(song_.song()), (block + 1) * kXmBlockFrames / (2 * 882));
  EXPECT_FALSE(xm_play_from(song_.song(), 2, &start));
  EXPECT_FALSE(xm_play_from(song_.song(), -1, &start));
}

// A jump moves the playing song without closing the device: the stream goes on from the
// new frame exactly as a run from the start plays it there, and a jump made while
// paused lets nothing out until the resume.
TEST_F(XmOutput, JumpsRefillTheRingAndAPausedOneIsSilent) {
  Reference ref(song_.song(), 200);
  ASSERT_TRUE(xm_play(song_.song()));
  play_until(500);
  const int64_t paused_at = 10 * kXmBlockFrames, playing_at = 30 * kXmBlockFrames;
  ASSERT_TRUE(xm_jump_to_frame(song_.song(), paused_at, true));
  EXPECT_EQ(xm_heard_ms(), -1) << "paused: nothing heard";
  clock_set_virtual(kClockStart + 1500);
  xm_output_step();
  EXPECT_EQ(xm_heard_count(), 0u);
  EXPECT_EQ(xm_get_row(song_.song()), ref.positions[10].row);
  ASSERT_TRUE(xm_pause(song_.song(), false));
  EXPECT_EQ(xm_heard_ms(), 0) << "the offline sink is heard from its start";
  clock_set_virtual(kClockStart + 2000);
  xm_output_step();
  EXPECT_EQ(xm_heard_ms(), 500);
  ASSERT_TRUE(xm_jump_to_frame(song_.song(), playing_at, false));
  clock_set_virtual(kClockStart + 2300);
  xm_output_step();
  EXPECT_EQ(xm_heard_count(), static_cast<uint64_t>(frames_at(300) / kXmBlockFrames));
  xm_stop(song_.song());
  // 500 ms from the start, 500 ms from the paused jump's frame, 300 ms from the other's.
  const std::vector<char> bytes = read_all(dir_ / "heard.wav");
  const size_t a = static_cast<size_t>(frames_at(500)), b = static_cast<size_t>(frames_at(300));
  ASSERT_EQ(bytes.size(), 44 + (2 * a + b) * 4);
  const char* pcm = bytes.data() + 44;
  const auto* ref_pcm = reinterpret_cast<const char*>(ref.pcm.data());
  EXPECT_EQ(std::memcmp(pcm, ref_pcm, a * 4), 0);
  EXPECT_EQ(std::memcmp(pcm + a * 4, ref_pcm + paused_at * 4, a * 4), 0);
  EXPECT_EQ(std::memcmp(pcm + 2 * a * 4, ref_pcm + playing_at * 4, b * 4), 0);
}

// A jump to a frame in a later order position, made twice (the second from the table
// the first made), plays exactly what a fresh start from that frame plays.
TEST_F(XmOutput, AJumpPlaysWhatAStartFromTheFramePlays) {
  int64_t order1 = -1;
  xm_row_timeline(song_.song(), -1, [&](const XmRowStart& r) {
    if (order1 < 0 && r.order == 1) order1 = r.frame;
  });
  ASSERT_GT(order1, 0);
  const int64_t frame = order1 + 5000;
  ASSERT_TRUE(xm_play_from_frame(song_.song(), frame));
  play_until(300);
  xm_stop(song_.song());
  const std::vector<char> started = read_all(dir_ / "heard.wav");
  wave_out_use_offline(dir_ / "jumped.wav");
  clock_set_virtual(kClockStart);
  ASSERT_TRUE(xm_play(song_.song()));
  ASSERT_TRUE(xm_jump_to_frame(song_.song(), frame, false));
  ASSERT_TRUE(xm_jump_to_frame(song_.song(), 3000, false));
  ASSERT_TRUE(xm_jump_to_frame(song_.song(), frame, false));
  play_until(300);
  EXPECT_EQ(xm_get_order(song_.song()), 1);
  xm_stop(song_.song());
  const std::vector<char> jumped = read_all(dir_ / "jumped.wav");
  ASSERT_EQ(jumped.size(), started.size());
  EXPECT_TRUE(jumped == started);
}

// Jumps, paused or not, with the audio thread running: the device is opened once and
// never closed, and the heard position starts again from each jump.
TEST_F(XmOutput, JumpsKeepTheDeviceOpen) {
  clock_use_real();
  wave_out_use_backend(CountingSink::backend());
  xm_output_set_pacing(XmPacing::kAudioThread);
  CountingSink::opens = CountingSink::closes = 0;
  ASSERT_TRUE(xm_play(song_.song()));
  for (int i = 0; i < 10; ++i) {
    const bool paused = i % 3 == 1;
    ASSERT_TRUE(xm_jump_to_frame(song_.song(), (i % 4) * 20 * kXmBlockFrames, paused));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    if (paused) {
      EXPECT_EQ(xm_heard_ms(), -1) << i;
      EXPECT_EQ(xm_heard_block(), 0) << i;
    } else {
      EXPECT_GE(xm_heard_ms(), 20) << i;
    }
  }
  EXPECT_EQ(CountingSink::opens, 1);
  EXPECT_EQ(CountingSink::closes, 0);
  xm_stop(song_.song());
  EXPECT_EQ(CountingSink::closes, 1);
}

TEST_F(XmOutput, NoDeviceMeansNoPlaybackAndPositionZero) {
  wave_out_use_offline(dir_ / "no-such-folder" / "x.wav");
  EXPECT_FALSE(xm_play(song_.song()));
  EXPECT_FALSE(xm_is_playing(song_.song()));
  EXPECT_EQ(xm_get_order(song_.song()), 0);
  EXPECT_EQ(xm_get_row(song_.song()), 0);
  EXPECT_FALSE(xm_play(nullptr));
  EXPECT_FALSE(xm_stop(nullptr));
  EXPECT_EQ(xm_get_row(nullptr), 0);
}

#if defined(__linux__)
// Exits 0 when, with no thread to be had, playing is refused cleanly and nothing plays.
[[noreturn]] void play_without_threads(XmSong* song) {
  wave_out_use_silent();
  xm_output_set_pacing(XmPacing::kAudioThread);
  refuse_new_threads();
  const bool refused = !xm_play(song) && !xm_is_playing(song) && xm_get_row(song) == 0;
  std::_Exit(refused ? 0 : 1);
}

TEST_F(XmOutput, WithoutAThreadPlayIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(play_without_threads(song_.song()), testing::ExitedWithCode(0), "");
}
#endif

TEST_F(XmOutput, FreeingThePlayingSongStopsIt) {
  SKIP_WITHOUT_XM_TESTDATA();
  xm_use_file_io();
  const std::string path = std::string(KELVARON_XM_TESTDATA) + "/FT2PanLaw.xm";
  XmSong* loaded = xm_load(reinterpret_cast<intptr_t>(path.c_str()));
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(xm_play(loaded));
  play_until(500);
  xm_free(loaded);
  EXPECT_STREQ(xm_output_name(), "closed");
  EXPECT_EQ(xm_heard_block(), 0);
}

// The audio device itself, where a sound card or server is there (scripts/test starts a
// sound server for this run): the block reported as heard moves on with real time and is
// never ahead of it, and the queries name that block's record.
TEST_F(XmOutput, DeviceReportsNoBlockBeforeItCanHaveBeenHeard) {
  using std::chrono::steady_clock;
  // SDL's dummy driver plays nothing: it takes its first buffers at once, ahead of any
  // clock, so the heard position leads real time by up to a buffer there.
  if (const char* driver = std::getenv("SDL_AUDIODRIVER");
      driver != nullptr && std::strcmp(driver, "dummy") == 0) {
    GTEST_SKIP() << "SDL's dummy driver keeps no real time";
  }
  clock_use_real();
  xm_output_set_pacing(XmPacing::kAudioThread);  // the device is refilled by its own thread
  wave_out_use_device();
  Reference ref(song_.song(), kXmRingBlocks);
  const auto start = steady_clock::now();
  ASSERT_TRUE(xm_play(song_.song()));
  if (std::strcmp(xm_output_name(), "device") != 0) GTEST_SKIP() << "no audio device here";
  // A sound server may take a second or more to start playing; 30 blocks are 0.6 s of
  // sound after that, well inside one lap of the ring.
  int32_t heard = 0;
  while (heard < 30 && steady_clock::now() - start < std::chrono::seconds(10)) {
    int32_t before = xm_heard_block();
    XmBlockPosition said{static_cast<uint8_t>(xm_get_order(song_.song())),
                         static_cast<uint8_t>(xm_get_row(song_.song()))};
    heard = xm_heard_block();
    const auto elapsed = steady_clock::now() - start;
    const int64_t played =
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * kXmOutputRate / 1000000;
    ASSERT_LE(heard, played / kXmBlockFrames) << "a block reported before it could be heard";
    if (before == heard) {
      ASSERT_EQ(said.order, ref.positions[static_cast<size_t>(heard)].order) << heard;
      ASSERT_EQ(said.row, ref.positions[static_cast<size_t>(heard)].row) << heard;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  EXPECT_GE(heard, 30) << "the device plays";
}

// The silent sink keeps real time: the heard block moves on without any sound.
TEST_F(XmOutput, SilentSinkKeepsTheTimelineRunning) {
  clock_use_real();
  wave_out_use_silent();
  xm_output_set_pacing(XmPacing::kAudioThread);
  ASSERT_TRUE(xm_play(song_.song()));
  EXPECT_STREQ(xm_output_name(), "silent");
  EXPECT_TRUE(wait_for_heard_block(3)) << "60 ms of real time";
}

}  // namespace
