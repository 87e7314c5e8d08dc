// The heard position of a pull-model device, against device doubles whose latency is
// known: each starts playing with its first buffer, plays at its byte rate and asks for
// another buffer whenever it has room for one, so the bytes heard at any instant, and
// what it still holds, are exactly known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/heard_position.h"

namespace {

constexpr uint64_t kRate = 44100 * 4;  // bytes per second

struct Device {
  uint32_t buffer;    // bytes per callback
  uint32_t capacity;  // bytes it holds at most: its latency right after a callback
  uint64_t late_ns;   // how late each callback comes (a busy machine)
};

int64_t bytes_in(uint64_t ns) { return static_cast<int64_t>(ns * kRate / 1'000'000'000); }

TEST(HeardPosition, FollowsTheSoundOfDevicesWithKnownLatency) {
  struct Case {
    const char* what;
    Device device;
  };
  const Case cases[] = {
      {"holds the one buffer it takes", {4096, 4096, 0}},
      {"a server that holds 6 ms more", {4096, 4096 + 1024, 0}},
      {"two buffers, callbacks 5 ms late", {4096, 8192, 5'000'000}},
      {"small buffers", {1024, 2048, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeardPosition pos;
    pos.start(kRate, 4);
    int64_t handed = 0;
    uint64_t last = 0, room_since = 0;
    bool room = true;
    int64_t most_early = 0, most_late = 0;
    uint64_t playing_ns = 0;  // how long the device has had something to play
    // One simulated second in steps of 0.1 ms.
    for (uint64_t t = 0; t <= 1'000'000'000; t += 100'000) {
      if (t > 0 && bytes_in(playing_ns) < handed) playing_ns += 100'000;
      int64_t played = std::min(handed, bytes_in(playing_ns));
      bool has_room = c.device.capacity - (handed - played) >= c.device.buffer;
      if (has_room && !room) room_since = t;
      room = has_room;
      if (room && t >= room_since + c.device.late_ns) {
        handed += c.device.buffer;
        pos.handed(static_cast<uint64_t>(handed), c.device.buffer, t);
        room = false;
      }
      uint64_t heard = pos.heard(t);
      ASSERT_LE(heard, static_cast<uint64_t>(handed));
      ASSERT_GE(heard, last) << "never goes back";
      ASSERT_EQ(heard % 4, 0u);
      last = heard;
      most_early = std::max(most_early, static_cast<int64_t>(heard) - played);
      most_late = std::max(most_late, played - static_cast<int64_t>(heard));
    }
    // Ahead of the sound by at most what the device holds beyond the buffer it took;
    // behind it only by rounding to whole frames.
    EXPECT_LE(most_early, c.device.capacity - c.device.buffer + 20);
    EXPECT_LE(most_late, 20);
    EXPECT_LE(most_early, bytes_in(25'000'000)) << "events follow the sound within 25 ms";
  }
}

TEST(HeardPosition, StandsStillWhenTheDeviceStops) {
  HeardPosition pos;
  pos.start(kRate, 4);
  pos.handed(4096, 4096, 1'000'000);
  EXPECT_EQ(pos.heard(1'000'000), 0u);
  EXPECT_EQ(pos.heard(1'000'000 + 11'610'000), 2044u) << "half of it, in whole frames";
  EXPECT_EQ(pos.heard(10'000'000'000), 4096u) << "no callback since: all of it, no more";
  pos.handed(0, 0, 20'000'000'000);
  EXPECT_EQ(pos.heard(30'000'000'000), 0u) << "a reset starts from 0";
}

}  // namespace
