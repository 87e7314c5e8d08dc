// Every test module loads (or is refused with a reason) and plays 60 seconds of ticks
// with the song position and the voices in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_player.h"
#include "xm_test_file.h"
#include "xm_testdata.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> test_modules() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(KELVARON_XM_TESTDATA))
    if (e.path().extension() == ".xm") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

void play_seconds(XmSong* song, int seconds, const std::string& name) {
  auto p = std::make_unique<XmPlayer>();
  xm_player_start(p.get(), song);
  int64_t frames = 0;
  while (frames < int64_t{seconds} * kXmOutputRate) {
    xm_tick(p.get());
    frames += p->state.samples_per_tick;
    const XmPlayState& s = p->state;
    ASSERT_GE(s.order, 0) << name;
    ASSERT_LT(s.order, song->song_length) << name;
    ASSERT_LT(s.row, song->patterns[song->orders[s.order]].rows) << name;
    for (const XmVoice& v : p->voices) {
      if (v.sample == nullptr) continue;
      ASSERT_GE(v.panning, 0) << name;
      ASSERT_LE(v.panning, 255) << name;
      ASSERT_GE(v.increment, 0) << name;
    }
  }
}

TEST(XmTestModules, LoadAndPlaySixtySeconds) {
  SKIP_WITHOUT_XM_TESTDATA();
  // Refused on purpose: an older format version whose layout is read as the current one.
  const std::set<std::string> refused = {"dontyou.xm"};
  std::vector<fs::path> modules = test_modules();
  ASSERT_GE(modules.size(), 60u) << KELVARON_XM_TESTDATA;
  xm_use_file_io();
  for (const fs::path& path : modules) {
    std::string name = path.filename().string();
    std::string reason;
    XmSong* song = xm_load(reinterpret_cast<intptr_t>(path.c_str()), &reason);
    if (refused.count(name)) {
      EXPECT_EQ(song, nullptr) << name;
      EXPECT_FALSE(reason.empty()) << name;
      continue;
    }
    ASSERT_NE(song, nullptr) << name << ": " << reason;
    play_seconds(song, 60, name);
    xm_free(song);
  }
}

// A module that lost its end still loads and plays: what the file holds, with the samples
// cut and the instruments it lost empty.
TEST(XmTestModules, TruncatedModulesLoadAndPlay) {
  const fs::path path = fs::path(KELVARON_XM_TESTDATA) / "roadblas.xm";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t cut : {size_t{100}, whole.size() / 2, whole.size() - 400}) {
    const std::string name = "roadblas.xm less " + std::to_string(cut) + " bytes";
    std::vector<uint8_t> bytes(whole.begin(), whole.end() - static_cast<long>(cut));
    std::string reason;
    XmSong* song = load_bytes(bytes, &reason);
    ASSERT_NE(song, nullptr) << name << ": " << reason;
    EXPECT_EQ(song->instrument_count, 33) << name << ": every instrument, the lost ones empty";
    play_seconds(song, 20, name);
    xm_free(song);
  }
}

}  // namespace
