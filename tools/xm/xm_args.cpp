/*
 * Checks and converts the time and channel-list option texts. The command line's validators call
 * these parsers to refuse bad text, and the same parsers later convert the accepted text. An
 * output is written only on success.
 */
#include "xm_args.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "music/xm_player.h"  // kXmOutputRate
#include "xm_commands.h"      // kXmMaxSeconds

namespace {

// A decimal number without sign or exponent ("12", "12.5"); false for anything else.
bool plain_number(const std::string& text, double* value) {
  // Refuses "" and ".", anything but digits and a dot, and a second dot; "12." passes as 12.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || text == "." ||
      text.find('.') != text.rfind('.'))
    return false;
  *value = std::strtod(text.c_str(), nullptr);
  return true;
}

}  // namespace

std::string xm_parse_time(const std::string& text, int64_t* frames) {
  const std::string kForm = "expected seconds (90.5) or minutes and seconds (1:30.5)";
  double seconds = 0;
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    if (!plain_number(text, &seconds)) return kForm;
  } else {
    const std::string minutes = text.substr(0, colon);
    const std::string rest = text.substr(colon + 1);
    double m = 0;
    double s = 0;
    // Seconds need two digits before any dot and must stay below 60: "1:5" and "1:5.2" are
    // refused, and "1:05.2" gives 65.2.
    if (minutes.empty() || minutes.find_first_not_of("0123456789") != std::string::npos ||
        !plain_number(rest, &s) || rest.find('.') == 1 || (rest.size() < 2) || s >= 60 ||
        !plain_number(minutes, &m))
      return kForm;
    seconds = m * 60 + s;
  }
  // At most kXmMaxSeconds; within it, 90.5 seconds become round(90.5 × 44100) = 3991050 frames.
  if (seconds > static_cast<double>(kXmMaxSeconds)) return "must be at most an hour";
  *frames = std::llround(seconds * kXmOutputRate);
  return "";
}

std::string xm_parse_channels(const std::string& text, uint32_t* channels) {
  uint32_t bits = 0;
  std::istringstream in(text);
  std::string item;
  int count = 0;
  while (std::getline(in, item, ',')) {
    ++count;
    if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos)
      return "expected channel numbers separated by commas (1,3)";
    const int c = std::atoi(item.c_str());
    if (c < 1 || c > kXmMaxChannels) return "channels are numbered 1 to 32";
    // Channel c sets bit c - 1, so "1,3" gives bits 0 and 2, which is 5.
    bits |= 1u << (c - 1);
  }
  // getline yields no item after a trailing comma, so "1," is caught here; an empty text yields no
  // item at all.
  if (count == 0 || text.back() == ',') return "expected channel numbers separated by commas (1,3)";
  *channels = bits;
  return "";
}
