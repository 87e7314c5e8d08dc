#include "app/dev_pass_timer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>

#include "platform/gl_proc.h"

namespace {
// Room for the stamps of one frame: a start and one per pass (the chain's copies and
// the glow's overlays come several times).
constexpr int kMarks = 32;
// Frames whose stamps may be in flight at once. A GPU that runs behind the CPU by up to
// this many frames still has every frame's results read; one further behind makes the
// reader wait for the oldest, at most as long as that frame takes.
constexpr int kFramesInFlight = 4;

struct Stamps {
  GLuint queries[kMarks + 1] = {};
  ScenePass kinds[kMarks] = {};
  int count = 0;  // passes stamped
  bool pending = false;
};

struct TimerState {
  PFNGLGENQUERIESPROC gen = nullptr;
  PFNGLQUERYCOUNTERPROC counter = nullptr;
  PFNGLGETQUERYOBJECTUI64VPROC result = nullptr;
  PFNGLGETQUERYOBJECTIVPROC available = nullptr;
  Stamps frames[kFramesInFlight];  // a ring: `current` is this frame's, the others older
  int current = 0;
  DevPassTimer* timer = nullptr;
  ScenePassProbe outer = nullptr;  // the probe found set (the GL check's), called on
  std::chrono::steady_clock::time_point last;
};
TimerState g_state;

void gpu_mark(ScenePass pass) {
  Stamps& f = g_state.frames[g_state.current];
  if (f.count < kMarks) {
    f.kinds[f.count] = pass;
    g_state.counter(f.queries[++f.count], GL_TIMESTAMP);
  }
  if (g_state.outer != nullptr) g_state.outer(pass);
}

void cpu_mark(ScenePass pass) {
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  g_state.timer->ms[static_cast<int>(pass)] += std::chrono::duration<float, std::milli>(now - g_state.last).count();
  g_state.last = now;
  if (g_state.outer != nullptr) g_state.outer(pass);
}

// A frame's stamps into `ms`; false (nothing taken) while the GPU has not written them
// all and `wait` is not asked for.
bool read_stamps(Stamps& f, float* ms, bool wait) {
  if (!wait) {
    GLint ready = 0;
    g_state.available(f.queries[f.count], GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready == 0) return false;
  }
  for (int i = 0; i < kScenePassCount; ++i) ms[i] = 0;
  GLuint64 previous = 0;
  g_state.result(f.queries[0], GL_QUERY_RESULT, &previous);
  for (int i = 0; i < f.count; ++i) {
    GLuint64 at = 0;
    g_state.result(f.queries[i + 1], GL_QUERY_RESULT, &at);
    ms[static_cast<int>(f.kinds[i])] += static_cast<float>(at - previous) * 1e-6f;
    previous = at;
  }
  f.pending = false;
  return true;
}

// Every frame in flight whose results are there, oldest first, up to the first that
// is not: the figures shown are the newest read.
void read_ready(DevPassTimer* timer) {
  for (int k = 0; k < kFramesInFlight; ++k) {
    Stamps& f = g_state.frames[(g_state.current + k) % kFramesInFlight];
    if (f.pending && !read_stamps(f, timer->ms, false)) return;
  }
}
}  // namespace

void pass_timer_init(DevPassTimer* timer) {
  g_state.timer = timer;
  const char* need = gl_has_version(3, 3) ? "3.3" : "GL_ARB_timer_query";
  g_state.gen = reinterpret_cast<PFNGLGENQUERIESPROC>(gl_proc_address("glGenQueries", "1.5"));
  g_state.counter = reinterpret_cast<PFNGLQUERYCOUNTERPROC>(gl_proc_address("glQueryCounter", need));
  g_state.result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(gl_proc_address("glGetQueryObjectui64v", need));
  g_state.available = reinterpret_cast<PFNGLGETQUERYOBJECTIVPROC>(gl_proc_address("glGetQueryObjectiv", "1.5"));
  timer->gpu = g_state.gen != nullptr && g_state.counter != nullptr && g_state.result != nullptr &&
               g_state.available != nullptr;
  if (!timer->gpu) return;
  for (Stamps& f : g_state.frames) g_state.gen(kMarks + 1, f.queries);
}

void pass_timer_begin(DevPassTimer* timer) {
  g_state.timer = timer;
  g_state.outer = scenePassProbe();
  timer->on = true;
  if (timer->gpu) {
    Stamps& f = g_state.frames[g_state.current];
    // The ring has come round to a frame still in flight: its results are waited for.
    if (f.pending) read_stamps(f, timer->ms, true);
    f.count = 0;
    g_state.counter(f.queries[0], GL_TIMESTAMP);
    setScenePassProbe(&gpu_mark);
    return;
  }
  for (float& ms : timer->ms) ms = 0;
  glFinish();
  g_state.last = std::chrono::steady_clock::now();
  setScenePassProbe(&cpu_mark);
}

void pass_timer_end(DevPassTimer* timer) {
  setScenePassProbe(g_state.outer);
  timer->on = false;
  if (!timer->gpu) return;
  g_state.frames[g_state.current].pending = true;
  g_state.current = (g_state.current + 1) % kFramesInFlight;
  read_ready(timer);
}
