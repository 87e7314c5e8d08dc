#include "app/capture.h"

#include <unistd.h>  // getpid

#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/capture_progress.h"
#include "app/frame_writer.h"
#include "app/gl_check.h"
#include "intro/intro.h"
#include "music/xm_block_ring.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/gl_window.h"
#include "platform/piped_program.h"
#include "platform/wave_out.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"
#include "sys/input.h"
#include "sys/log.h"

namespace {
// Any start value works; a nonzero one keeps "0 = not taken yet" checks honest.
constexpr uint32_t kClockStart = 1000;

// ffmpeg, making the video, while a video capture runs. It writes to a name of its own
// beside the one asked for, which becomes that name only once ffmpeg has ended well: a
// video that broke off is never left where a whole one would be.
PipedProgram* g_encoder = nullptr;
std::filesystem::path g_partial;  // empty: ffmpeg writes to the asked name itself

// Names that are no file of ours to put in place: standard output, pipes, devices,
// network addresses. ffmpeg writes to them directly.
bool writes_in_place(const std::filesystem::path& video) {
  const std::string name = utf8_of_path(video);
  std::error_code ignored;
  return name == "-" || name.starts_with("pipe:") || name.find("://") != std::string::npos ||
         (std::filesystem::exists(video, ignored) && !std::filesystem::is_regular_file(video, ignored));
}

// "v.mp4" is written as "v.partial-<pid>.mp4": the same folder (so the rename does not
// copy), the same extension (ffmpeg picks the container by it).
std::filesystem::path partial_name(const std::filesystem::path& video) {
  std::filesystem::path partial = video;
  std::filesystem::path name = video.stem();  // whatever characters it holds
  name += ".partial-" + std::to_string(getpid());
  name += video.extension();
  partial.replace_filename(name);
  return partial;
}

std::filesystem::path encoder_output(const CaptureSettings& s) {
  return g_partial.empty() ? s.video : g_partial;
}

void remove_partial() {
  std::error_code ignored;
  if (!g_partial.empty()) std::filesystem::remove(g_partial, ignored);
}

// Raw RGB frames (bottom row first, as GL reads them) on its standard input, the WAV
// stream on its second input; H.264 and AAC out. Both inputs are fully described, so
// ffmpeg must not read ahead to probe them: it opens them one after the other, and
// reading far into one while we wait to write the other would stall us both. Once
// open, each input has a reader thread with a long queue, and they are read side by side.
std::vector<std::string> encoder_arguments(const CaptureSettings& s, int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // One input per line: the frames, then the sound, then the output.
  // clang-format off
  return {s.ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
          "-probesize", "32", "-analyzeduration", "0", "-thread_queue_size", "4096",
          "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", size,
          "-framerate", std::to_string(s.fps), "-i", "pipe:0",
          "-probesize", "32", "-analyzeduration", "0", "-thread_queue_size", "4096",
          "-f", "wav", "-ignore_length", "1", "-i", piped_program_next_second_argument(),
          // x264 wants even sizes: a row or column of black makes them so.
          "-vf", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
          "-c:a", "aac", utf8_of_path(encoder_output(s))};
  // clang-format on
}

bool start_encoder(const CaptureSettings& s, int width, int height) {
  std::string error;
  bool missing = false;
  g_partial = writes_in_place(s.video) ? std::filesystem::path() : partial_name(s.video);
  // Frames may wait while ffmpeg reads the first quarter second of sound: a second's
  // worth of them may be pending.
  g_encoder = piped_program_start(encoder_arguments(s, width, height), s.fps + 1, &error, &missing);
  if (g_encoder != nullptr) return true;
  if (missing && s.ffmpeg == CaptureSettings().ffmpeg) {
    std::fprintf(stderr,
                 "kelvaron: --video needs ffmpeg, which is not installed; install it (on Debian: apt-get "
                 "install ffmpeg; on Windows: put ffmpeg.exe on PATH or name it with --ffmpeg) or use "
                 "--capture DIR for PNG and WAV files\n");
  } else if (missing) {
    std::fprintf(stderr,
                 "kelvaron: --video needs ffmpeg, and there is no program %s (--ffmpeg); name one that "
                 "exists or use --capture DIR for PNG and WAV files\n",
                 s.ffmpeg.c_str());
  } else {
    std::fprintf(stderr, "kelvaron: cannot start ffmpeg: %s\n", error.c_str());
  }
  return false;
}

uint32_t ms_of(double seconds) { return static_cast<uint32_t>(std::llround(seconds * 1000.0)); }

// Reads the frame back (bottom row first, as GL gives it) and hands it on: to ffmpeg, or
// to the PNG writer's queue. False when it could not be handed on: for ffmpeg with the
// reason; for the PNG writer, whose failure came first, its reason comes from
// frame_writer_finish.
bool write_frame(FrameWriter* writer, int frame, int width, int height, std::vector<unsigned char>* pixels,
                 std::string* failure) {
  unsigned char* target = pixels->data();
  if (writer != nullptr && (target = frame_writer_buffer(writer)) == nullptr) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, target);
  if (writer != nullptr) return frame_writer_submit(writer, frame);
  if (piped_program_write(g_encoder, pixels->data(), pixels->size())) return true;
  *failure = "cannot hand frame " + std::to_string(frame) + " to ffmpeg";
  return false;
}

// A failed write of the files that fill as the capture runs (the sound, the log); empty
// while all went well.
std::string other_write_failure() {
  std::string failure = wave_out_offline_failure();
  if (failure.empty() && log_failure() != nullptr) failure = log_failure();
  return failure;
}

// Said once per run: the capture stops at the first failure, and the shutdown that
// follows may see the same failure again.
bool g_failure_reported = false;

// ffmpeg has gone while frames or sound were still being handed to it (what it was given
// could not be written): how it ended, where, and that its partial file is gone.
std::string encoder_ended(int frame, int frames) {
  const PipedProgramEnd end = piped_program_finish(g_encoder);
  g_encoder = nullptr;
  remove_partial();
  return "ffmpeg ended during the capture (" + piped_program_end_text(end) + ") at frame " +
         std::to_string(frame) + " of " + std::to_string(frames) + "; no video was written";
}

// A failure that is ffmpeg's: a write into one of its pipes (the frames, the sound).
bool encoder_failure(const std::string& failure) {
  return g_encoder != nullptr && !failure.empty() && (log_failure() == nullptr || failure != log_failure());
}

void report_failure(const std::string& failure) {
  if (g_failure_reported) return;
  g_failure_reported = true;
  std::fprintf(stderr, "kelvaron: %s\n", failure.c_str());
}

// The virtual clock moves to the frame's time, then the music follows it as far: the
// order is fixed, so the frame reads the same rows on every run.
void advance_to(int frame, int fps) {
  clock_set_virtual(kClockStart + capture_frame_ms(frame, fps));
  xm_output_step();
}
}  // namespace

uint32_t capture_frame_ms(int frame, int fps) {
  return static_cast<uint32_t>((static_cast<uint64_t>(frame) * 1000 + static_cast<uint64_t>(fps) / 2) /
                               static_cast<uint64_t>(fps));
}

int capture_first_frame(const CaptureSettings& s) {
  int frame = 0;
  while (capture_frame_ms(frame, s.fps) < ms_of(s.from)) ++frame;
  return frame;
}

int capture_end_frame(const CaptureSettings& s) {
  int frame = capture_first_frame(s);
  while (capture_frame_ms(frame, s.fps) <= ms_of(s.seconds)) ++frame;
  return frame;
}

bool prepare_capture(const CaptureSettings& s, int width, int height) {
  std::filesystem::path sound = s.directory / "audio.wav";
  if (!s.video.empty()) {
    if (!start_encoder(s, width, height)) return false;
    sound = piped_program_second_input(g_encoder);
  } else {
    std::error_code error;
    make_directories(s.directory, error);
    if (error) {
      std::fprintf(stderr, "kelvaron: cannot make %s: %s\n", utf8_of_path(s.directory).c_str(),
                   error.message().c_str());
      return false;
    }
  }
  clock_use_virtual(kClockStart);
  // The sound starts where the first written frame does.
  wave_out_use_offline(sound, capture_frame_ms(capture_first_frame(s), s.fps));
  xm_output_set_pacing(XmPacing::kCallerSteps);
  return true;
}

bool run_capture(AppWindow* app, const CaptureSettings& s) {
  const int width = app->settings->width;
  const int height = app->settings->height;
  const int first = capture_first_frame(s);
  const int end = capture_end_frame(s);
  // The frames before the start: the same steps without the drawing, so the scene's
  // per-frame ramps and the music's events stand where a whole capture has them.
  for (int frame = 0; frame < first && stop_signal() == 0; ++frame) {
    advance_to(frame, s.fps);
    intro_skip_frame();
  }
  CaptureProgress progress;
  const bool terminal = stderr_is_terminal();
  progress_start(&progress, end - first, stderr, terminal, terminal && stderr_takes_escapes());
  FrameWriter* writer = nullptr;
  std::vector<unsigned char> pixels;  // a video's frame
  if (s.video.empty()) {
    writer = frame_writer_start({s.directory, width, height, s.png_encoding, s.queued_frames});
  } else {
    pixels.resize(static_cast<size_t>(width) * height * 3);
  }
  std::string failure;
  bool gl_error = false;
  int frame = first;
  // Stops at the first failed write: the frames before it are whole, the progress
  // counts only those, and the failure is the last line.
  for (; frame < end && stop_signal() == 0; ++frame) {
    advance_to(frame, s.fps);  // the sound up to this frame goes out here
    if (failure = other_write_failure(); !failure.empty()) break;
    poll_input();
    intro_frame();
    // A GL error (with --gl-check) has been reported where it was found.
    if (gl_error = !gl_check_passes("the scroller"); gl_error) break;
    if (!write_frame(writer, frame, width, height, &pixels, &failure)) break;
    if (gl_error = !gl_check_passes("the frame's read-back"); gl_error) break;
    gl_window_swap(app->window);
    // Only frames whose files are complete count.
    progress_frame(&progress, writer != nullptr ? frame_writer_written(writer) : frame + 1 - first);
  }
  // The frames still queued are written, also after a stop signal; a failed frame drops
  // those behind it. A failure seen first in the loop stays the one reported.
  std::string frame_failure;
  if (writer != nullptr && !frame_writer_finish(writer, &frame_failure) && failure.empty()) {
    failure = frame_failure;
  }
  if (failure.empty()) failure = other_write_failure();
  const int written = writer != nullptr ? frame_writer_written(writer) : frame - first;
  if (encoder_failure(failure)) failure = encoder_ended(frame + 1 - first, end - first);
  frame_writer_destroy(writer);
  progress_finish(&progress, written);
  if (gl_error) return false;
  if (failure.empty()) return true;
  report_failure(failure);
  return false;
}

namespace {

// ffmpeg is given the end of both inputs and waited for; its file takes the asked name
// only when it ended well, the sound was whole and the capture went well (or was stopped).
bool finish_video(const CaptureSettings& s, bool captured) {
  const PipedProgramEnd end = piped_program_finish(g_encoder);
  g_encoder = nullptr;
  const bool sound_whole = wave_out_offline_failure().empty();
  if (!end.succeeded() || !sound_whole) {
    remove_partial();
    // The sound's pipe failing while ffmpeg still ended well: it stopped reading early.
    report_failure("ffmpeg failed making " + utf8_of_path(s.video) + " (" +
                   (end.succeeded() ? "it stopped reading the sound" : piped_program_end_text(end)) +
                   "); no video was written");
    return false;
  }
  if (!captured) {
    remove_partial();
    std::fprintf(stderr, "kelvaron: no video was written\n");
    return false;
  }
  if (g_partial.empty()) return true;
  std::error_code error;
  std::filesystem::rename(g_partial, s.video, error);
  if (!error) return true;
  report_failure("cannot put the video in place as " + utf8_of_path(s.video) + ": " + error.message() +
                 "; it is kept as " + utf8_of_path(g_partial));
  return false;
}

}  // namespace

bool finish_capture(const CaptureSettings& s, bool captured) {
  if (g_encoder != nullptr) return finish_video(s, captured);
  // The music has stopped: the sound's file is closed and its last sizes written.
  if (const std::string failure = wave_out_offline_failure(); !failure.empty()) {
    report_failure(failure);
    return false;
  }
  return true;
}
