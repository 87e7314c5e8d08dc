// The row timeline of kelvaron-xm against libopenmpt's (a different player, used here
// only for comparison): on the test modules whose flow control both players follow, the
// same order and row sequence with every row starting at the same output frame.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "xm_testdata.h"
#include "xm_tool_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 60;
constexpr int kRate = 44100;

struct RowStart {
  long long frame;
  int order, row;
  bool operator==(const RowStart&) const = default;
};

// Where the two players part on purpose; each difference is explained in the notes on
// the player (the rule of ours that decides it).
const std::map<std::string, std::string> kExceptions = {
    {"dontyou.xm", "refused: older format version"},
    {"PatLoop-Break.xm", "pattern loop row kept per channel across patterns"},
    {"PatLoop-Various.xm", "pattern loop and jump on the rows of another pattern"},
    {"pattern_loop_mpt.xm", "pattern loops in two channels of one row"},
    {"pattern_loop_mpt_breakjump.xm", "pattern loop together with break and jump"},
    {"roadblas.xm", "a loop ending on a pattern's last row continues at row 0"},
    {"PatternDelays.xm", "X6y (fine pattern delay) is not an effect of ours"},
};

// Collapses consecutive starts of the same row: libopenmpt reports only changes.
void add(std::vector<RowStart>& rows, RowStart r) {
  if (rows.empty() || rows.back().order != r.order || rows.back().row != r.row) rows.push_back(r);
}

std::vector<RowStart> ours(const fs::path& module) {
  ToolResult r = run_tool("rows " + module.string() + " --seconds " + std::to_string(kSeconds));
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  std::vector<RowStart> rows;
  long long frame;
  int order, pattern, row;
  while (in >> frame >> order >> pattern >> row) add(rows, {frame, order, row});
  return rows;
}

// Renders one frame at a time; the position after a frame is that of the tick it
// belongs to, so a change shows the exact first frame of a row.
std::vector<RowStart> theirs(const fs::path& module) {
  std::ifstream f(module, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  openmpt_module* m = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<RowStart> rows;
  if (m == nullptr) return rows;
  openmpt_module_set_repeat_count(m, -1);
  openmpt_module_set_render_param(m, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 1);
  int16_t frame_out[1];
  for (long long frame = 0; frame < kSeconds * kRate; ++frame) {
    if (openmpt_module_read_mono(m, kRate, 1, frame_out) == 0) break;
    add(rows, {frame, openmpt_module_get_current_order(m), openmpt_module_get_current_row(m)});
  }
  openmpt_module_destroy(m);
  return rows;
}

// Tick lengths differ by design at these tempos (a single-precision tempo gives one
// frame less than 110250 / BPM); there only the sequence is compared.
bool uses_shifted_tempo(const fs::path& module) {
  ToolResult r = run_tool("info " + module.string());
  for (int bpm : {49, 63, 98, 126})
    if (r.out.find(", bpm " + std::to_string(bpm) + "\n") != std::string::npos) return true;
  return false;
}

std::string describe(const RowStart& r) {
  return std::to_string(r.frame) + " " + std::to_string(r.order) + ":" + std::to_string(r.row);
}

TEST(XmOpenmptTimeline, SameRowsAtTheSameFrames) {
  SKIP_WITHOUT_XM_TESTDATA();
  std::vector<fs::path> modules;
  for (const auto& e : fs::directory_iterator(KELVARON_XM_TESTDATA))
    if (e.path().extension() == ".xm") modules.push_back(e.path());
  std::sort(modules.begin(), modules.end());
  int compared = 0;
  for (const fs::path& module : modules) {
    std::string name = module.filename().string();
    if (kExceptions.count(name)) continue;
    std::vector<RowStart> a = ours(module), b = theirs(module);
    ASSERT_FALSE(a.empty()) << name;
    bool frames = !uses_shifted_tempo(module);
    size_t n = std::min(a.size(), b.size());
    EXPECT_GE(n + 1, std::max(a.size(), b.size())) << name << ": row counts differ";
    for (size_t i = 0; i < n; ++i) {
      RowStart x = a[i], y = b[i];
      if (!frames) x.frame = y.frame;
      ASSERT_EQ(x, y) << name << " row start " << i << ": ours " << describe(a[i]) << ", libopenmpt "
                      << describe(b[i]);
    }
    ++compared;
  }
  EXPECT_GE(compared, 50);
}

}  // namespace
