/*
 * Reads the GL error flag at named stages while the check is on and keeps only the first error's
 * report, which also goes to stderr and the log. Turning it on installs on_pass as the scene's
 * pass probe, so each finished pass reports under its own name; turning it off removes the probe.
 */
#include "app/gl_check.h"

#include <GL/gl.h>

#include <cstdio>

#include "intro/intro.h"
#include "scene/pass_probe.h"
#include "sys/log.h"

namespace {
bool g_on = false;
std::string g_report;  // the first error's report

const char* error_name(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown GL error";
  }
}

void on_pass(ScenePass finished) { gl_check_passes(scenePassName(finished)); }
}  // namespace

void gl_check_enable(bool on) {
  g_on = on;
  g_report.clear();
  setScenePassProbe(on ? &on_pass : nullptr);
}

bool gl_check_passes(const char* stage) {
  if (!g_on) return true;
  const GLenum error = glGetError();
  // A later error is still read, which clears the flag, but it is not reported, so g_report keeps
  // naming the stage where errors began.
  if (error != GL_NO_ERROR && g_report.empty()) {
    char text[160];
    std::snprintf(text, sizeof text, "GL error %s (0x%04x) after %s, at demo time %.3f s", error_name(error),
                  error, stage, intro_time());
    g_report = text;
    std::fprintf(stderr, "kelvaron: %s\n", text);
    log_printf("GL CHECK: %s\n", text);
  }
  // A pass's probe may have read the error already; the loop asks after the frame.
  return g_report.empty();
}

bool gl_check_failed() { return !g_report.empty(); }

const std::string& gl_check_report() { return g_report; }
