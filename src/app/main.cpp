// The process entry: log, setup dialog (or options), window and GL context, entry
// points, the director's set-up, the main loop, and the shutdown.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/benchmark.h"
#include "app/capture.h"
#include "app/dev_session.h"
#include "app/gl_check.h"
#include "app/log_location.h"
#include "app/main_loop.h"
#include "app/options.h"
#include "app/quality.h"
#include "app/quality_live.h"
#include "app/settings_from_options.h"
#include "intro/intro.h"
#include "intro/intro_images.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/video.h"
#include "scene/shader_reload.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"
#include "sys/loading_screen.h"
#include "sys/log.h"
#include "sys/setup_dialog.h"

namespace {
DisplaySettings g_settings;
AppWindow g_app;

constexpr const char* kFailureText = "intro_init()!\n\n  no memory?\n  no music?\n  no sjades?";

void set_defaults(DisplaySettings* s) {
  s->fullscreen = 0;
  s->width = 1024;
  s->height = 768;
  s->widescreen = 0;
  s->aspect = static_cast<float>(s->width) / static_cast<float>(s->height);
}

// A start-up failure: the window goes, the box tells, the status says so. The log
// keeps what was written but gets no closing rule.
int fail_startup(const char* reason) {
  destroy_gl_window(&g_app);
  std::fprintf(stderr, "kelvaron: %s\n", reason);
  message_box(kFailureText, nullptr, BoxIcon::kWarning);
  video_quit();
  return 1;
}

// 1 to go on, 0 when the user cancelled, -1 when the dialog could not be shown.
int choose_settings(const Options& options) {
  set_setup_dialog_settings(&g_settings);
  if (options.skip_setup) {
    settings_from_options(options, &g_settings);
    return 1;
  }
  // A driver that shows nothing (off-screen, dummy) would keep the dialog waiting for
  // a click that never comes: take its preselection instead, as --no-setup does.
  if (!video_has_display()) {
    log_printf("setup dialog: no display to show it on; its preselection is used\n");
    settings_from_options(options, &g_settings);
    return 1;
  }
  message_box_set_interactive(true);
  const int result = run_setup_dialog();
  if (result < 0) return -1;
  return result == dlg::kIdOk ? 1 : 0;
}

int run_demo(const Options& options) {
  if (!open_log(options)) return 1;
  if (!video_init(options.headless)) {
    std::fprintf(stderr, "kelvaron: %s\n", platform_last_error());
    return 1;
  }
  set_defaults(&g_settings);
  const int chosen = choose_settings(options);
  if (chosen < 0) return fail_startup(platform_last_error());
  if (chosen == 0) {
    log_close();
    video_quit();
    return 0;
  }
  g_app.settings = &g_settings;
  intro_start_image_prefetch();  // decodes on the second core while the window and content are built
  install_stop_signals();
  if (!create_gl_window(&g_app)) return fail_startup(platform_last_error());
  if (!load_gl_extensions()) return fail_startup("the OpenGL driver lacks an entry point the demo needs");
  if (options.vsync && !gl_window_wait_for_display(g_app.window)) {
    std::fprintf(stderr, "kelvaron: vsync: the driver does not wait for the display (%s); frames go out as drawn\n",
                 platform_last_error());
  }
  CaptureSettings capture{path_from_utf8(options.capture.value_or("")), path_from_utf8(options.video.value_or("")),
                          options.fps, options.from, options.seconds.value_or(0)};
  capture.ffmpeg = options.ffmpeg.value_or(capture.ffmpeg);
  const bool capturing = options.capture || options.video;
  if (capturing && !prepare_capture(capture, g_settings.width, g_settings.height)) {
    return fail_startup(options.video ? "the video cannot be made" : "the capture folder cannot be made");
  }
  if (options.benchmark) prepare_benchmark();
  gl_check_enable(options.gl_check);
  // Programs built from here on are watched, so edited shader files reach the screen.
  if (options.dev) watch_shader_files(path_from_utf8(options.shader_dir.value_or("")));
  // The demo maker's mode keeps demo time on the virtual clock: it stands while loading.
  if (options.dev) clock_use_virtual(kDevClockStart);
  const LoadingProgress progress{&g_app, &paint_loading_screen};
  if (!intro_init(0, progress, &g_settings)) return fail_startup("set-up failed");
  end_image_prefetch();
  bool ok = gl_check_passes("the set-up");
  const ShaftQuality quality = start_quality(options.quality, capturing);
  if (ok && capturing) {
    ok = run_capture(&g_app, capture);
  } else if (ok && options.benchmark) {
    const BenchmarkSettings benchmark{options.from, options.seconds.value_or(0),
                                      path_from_utf8(options.benchmark_csv.value_or("")), quality_name(quality)};
    ok = run_benchmark(&g_app, benchmark);
  } else if (ok && options.dev) {
    run_dev_loop(&g_app, DevStart{options.start.value_or(options.loop ? options.loop->first : 0.0), options.paused,
                                  options.loop},
                 options.seconds);
  } else if (ok) {
    note_sound_output();
    run_main_loop(&g_app, options.seconds);
  }
  intro_end();
  if (capturing) ok = finish_capture(capture, ok) && ok;
  destroy_gl_window(&g_app);
  // A capture's files are all checked, the log's too; a live run only says so.
  if (!log_close()) {
    if (!capturing) note_log_failure_once();
    else if (ok) std::fprintf(stderr, "kelvaron: %s\n", log_failure());
    ok = ok && !capturing;
  }
  video_quit();
  if (const int signal = stop_signal(); signal != 0) {
    std::fprintf(stderr, "kelvaron: stopped by %s\n", stop_signal_name(signal));
    return stop_signal_status(signal);
  }
  return ok && !gl_check_failed() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  prefer_large_pages();  // before any thread starts and before the heap fills
  attach_parent_console();
  std::vector<std::string> args = process_arguments(argc, argv);
  std::vector<char*> arg_pointers;
  for (std::string& a : args) arg_pointers.push_back(a.data());
  Options options;
  const ParseResult parsed =
      parse_options(static_cast<int>(arg_pointers.size()), arg_pointers.data(), &options);
  if (parsed.kind == ParseResult::kExit) {
    std::fputs(parsed.output.c_str(), parsed.exit_code == 0 ? stdout : stderr);
    return parsed.exit_code;
  }
  return run_demo(options);
}
