// libFuzzer target: command lines. The input's first byte picks the parser: kelvaron's
// command line (the rest split at NUL bytes into its arguments), or one of kelvaron-xm's
// values that are more than a number (a time, a channel list). A parse either refuses
// with a message, or gives values the run can use: sizes, rates and times within the
// ranges the options promise, and every time a whole number of milliseconds the
// demo's 32-bit clock can reach.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "music/xm_player.h"  // kXmOutputRate
#include "xm_args.h"
#include "xm_commands.h"  // kXmMaxSeconds

namespace {

constexpr size_t kMaxInput = 1024;
constexpr size_t kMaxArguments = 32;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A time the run turns into milliseconds of its 32-bit clock.
bool usable_time(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds * 1000.0 < 4294967296.0; }

void check_run(const Options& o) {
  check(o.fps >= 1 && o.fps <= 240);
  check(o.width.has_value() == o.height.has_value());
  if (o.width) check(*o.width >= 16 && *o.width <= 16384 && *o.height >= 16 && *o.height <= 16384);
  if (o.seconds) check(*o.seconds > 0 && usable_time(*o.seconds));
  check(usable_time(o.from));
  if (o.start) check(usable_time(*o.start));
  if (o.loop) check(usable_time(o.loop->first) && usable_time(o.loop->second) && o.loop->first < o.loop->second);
  if (o.capture || o.video) check(o.seconds && o.from <= *o.seconds && o.headless);
  if (o.start || o.paused || o.loop || o.shader_dir) check(o.dev);
}

void command_line(const std::string& text) {
  std::vector<std::string> arguments{"kelvaron"};
  size_t at = 0;
  while (at <= text.size() && arguments.size() < kMaxArguments) {
    size_t end = text.find('\0', at);
    if (end == std::string::npos) end = text.size();
    arguments.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  Options options;
  const ParseResult r = parse_options(static_cast<int>(arguments.size()), argv.data(), &options);
  if (r.kind == ParseResult::kRun) {
    check(r.output.empty());
    check_run(options);
    return;
  }
  check(r.exit_code == 0 || r.exit_code == 2);
  check(!r.output.empty() && r.output.back() == '\n');
  if (r.exit_code == 2) check(r.output.rfind("kelvaron: ", 0) == 0);
}

void xm_time(const std::string& text) {
  int64_t frames = -1;
  const std::string error = xm_parse_time(text, &frames);
  if (!error.empty()) return check(frames == -1);
  check(frames >= 0 && frames <= int64_t{kXmMaxSeconds} * kXmOutputRate);
}

void xm_channels(const std::string& text) {
  uint32_t channels = 0;
  const std::string error = xm_parse_channels(text, &channels);
  check(error.empty() == (channels != 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: command_line(text); break;
    case 1: xm_time(text); break;
    default: xm_channels(text); break;
  }
  return 0;
}
