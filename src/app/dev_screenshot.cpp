/*
 * Reads the back buffer's pixels and writes them as a PNG under the first name not yet taken,
 * reporting any failure on stderr and in the log.
 */
#include "app/dev_screenshot.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/image_file.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {
std::string free_name(uint32_t ms) {
  const std::string base = "kelvaron-" + std::to_string(ms);
  std::string name = base + ".png";
  std::error_code error;
  // At 1500 ms with kelvaron-1500.png taken, kelvaron-1500-2.png is tried, then -3 and on.
  for (int n = 2; std::filesystem::exists(name, error); ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}
}  // namespace

std::string save_screenshot(uint32_t ms, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Rows stay unpadded to match the buffer: width 101 gives 303-byte rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // GL returns the bottom row first.
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  const std::string name = free_name(ms);
  std::string reason;
  if (!write_png_bottom_up(name.c_str(), width, height, 3, pixels.data(), &reason)) {
    std::fprintf(stderr, "kelvaron: cannot save %s: %s\n", name.c_str(), reason.c_str());
    log_printf("dev: cannot save %s: %s\n", name.c_str(), reason.c_str());
    return {};
  }
  log_printf("dev: saved %s\n", name.c_str());
  return name;
}
