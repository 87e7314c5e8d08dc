// The per-frame path must not allocate: every operator new during frames is counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include "intro/intro.h"
#include "platform/clock.h"
#include "platform/gl_window.h"
#include "support/gl_fixture.h"
#include "sys/app_window.h"
#include "sys/input.h"
#include "sys/title_clock.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

class FrameAllocationTest : public GlTest {};

TEST_F(FrameAllocationTest, FramesAllocateNothing) {
  DisplaySettings s;
  s.width = kWidth;
  s.height = kHeight;
  s.aspect = 1024.0f / 768.0f;
  s.framebuffer_width = s.framebuffer_height = 512;
  s.postprocessing = 1;
  clock_use_virtual(0);
  ASSERT_EQ(intro_init(0, LoadingProgress{}, &s), 1);
  AppWindow app{nullptr, window_, &s};
  // Frames every 2 s over the first 100 s, so the title, the greetings and the
  // scroller all show. A first pass warms up: the GL driver compiles code the first
  // time it meets a combination of state (when the credits first show, say), and
  // those allocations are its own. The second pass over the same times counts.
  constexpr uint32_t kStepMs = 2000;
  for (uint32_t i = 0; i < 50; ++i) {
    clock_set_virtual(i * kStepMs);
    intro_frame();
  }
  const long before = g_allocations.load();
  for (uint32_t i = 0; i < 50; ++i) {
    clock_set_virtual(i * kStepMs);
    poll_input();
    intro_frame();
    gl_window_swap(window_);
    update_title_clock(&app, static_cast<float>(i) * 0.1f);
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  clock_use_real();
}
