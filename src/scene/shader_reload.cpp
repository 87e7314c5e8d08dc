#include "scene/shader_reload.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gfx/shader_log.h"
#include "gfx/shader_program.h"
#include "gfx/shader_rebuild.h"
#include "platform/file_stamp.h"
#include "platform/files.h"
#include "sys/gl_entry_points.h"
#include "sys/loaders/text_file.h"
#include "sys/log.h"

namespace fs = std::filesystem;

namespace {

struct WatchedStage {
  const char* name = nullptr;  // as the code names it; null: the program lacks the stage
  fs::path path;               // the file watched
  std::string shown;           // how messages name it
  FileStamp stamp;             // of the text the program was last built (or tried) from
};

struct WatchedProgram {
  GLuint* program = nullptr;
  const char* displayName = nullptr;
  WatchedStage stages[2];  // vertex, fragment
  ProgramUser user;
  std::string failure;  // empty while the last build worked
  bool linked = false;  // *program is one that works
  bool retry = false;   // built broken at start-up: tried again at the next poll
};

struct Watch {
  bool on = false;
  fs::path folder;  // empty: shaders/ below the working directory
  std::vector<WatchedProgram> programs;
  std::string status;
};

Watch& watch() {
  static Watch w;
  return w;
}

std::string base_name(const char* name) {
  const std::string_view n(name);
  const size_t slash = n.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? n : n.substr(slash + 1));
}

WatchedStage watched_stage(const char* name) {
  WatchedStage stage;
  if (name == nullptr) return stage;
  stage.name = name;
  if (watch().folder.empty()) {
    stage.path = path_in_working_directory(name);
    stage.shown = name;
    for (char& c : stage.shown) {
      if (c == '\\') c = '/';
    }
  } else {
    stage.path = watch().folder / base_name(name);
    stage.shown = stage.path.string();
  }
  return stage;
}

// The stage's text at start-up: the watched file, else the usual route.
char* read_first(const WatchedStage& stage) {
  if (stage.name == nullptr) return nullptr;
  if (char* text = read_text_path(stage.path)) return text;
  return readShaderStage(stage.name);
}

// The stage's text for a rebuild. A file that is there but cannot be read is being
// replaced right now: *later is set and the rebuild waits for the next frame.
char* read_again(const WatchedStage& stage, const FileStamp& now, bool* later) {
  if (stage.name == nullptr) return nullptr;
  if (char* text = read_text_path(stage.path)) return text;
  if (now.exists) {
    *later = true;
    return nullptr;
  }
  return readShaderStage(stage.name);
}

void rebuild_status() {
  Watch& w = watch();
  w.status.clear();
  for (const WatchedProgram& p : w.programs) w.status += p.failure;
}

std::string with_newline(std::string text) {
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  return text;
}

std::string describe_failure(const WatchedProgram& p, const ProgramRebuild& r) {
  const char* keeps = p.linked ? "the last good program draws on" : "nothing draws until it builds";
  std::string text;
  const std::string* logs[2] = {&r.vertex_log, &r.fragment_log};
  for (int i = 0; i < 2; ++i) {
    if (logs[i]->empty()) continue;
    const std::string& file = p.stages[i].shown;
    text += std::string(p.displayName) + ": " + file + " does not compile; " + keeps + "\n";
    text += with_newline(locate_info_log(*logs[i], file));
  }
  if (!r.link_log.empty()) {
    std::string files;
    for (const WatchedStage& s : p.stages) {
      if (s.name != nullptr) files += (files.empty() ? "" : " + ") + s.shown;
    }
    text += std::string(p.displayName) + ": " + files + " do not link; " + keeps + "\n";
    text += with_newline(r.link_log);
  }
  return text;
}

void take_program(WatchedProgram& p, GLuint program) {
  delete_shader_program(*p.program);
  *p.program = program;
  p.linked = true;
  if (p.user.relinked != nullptr) p.user.relinked(p.user.owner);
  if (p.failure.empty()) return;
  p.failure.clear();
  std::fprintf(stderr, "kelvaron: %s builds again\n", p.displayName);
  log_printf("SHADER MENDED: %s\n", p.displayName);
  rebuild_status();
}

void keep_program(WatchedProgram& p, const ProgramRebuild& r) {
  p.failure = describe_failure(p, r);
  std::fprintf(stderr, "kelvaron: %s", p.failure.c_str());
  log_printf("SHADER FAILED: %s", p.failure.c_str());
  rebuild_status();
}

// Rebuilds from the files as they stand at `now`; false when a file could not be
// read yet (nothing changes, the next poll tries again).
bool rebuild(WatchedProgram& p, const FileStamp (&now)[2]) {
  bool later = false;
  char* vertex = read_again(p.stages[0], now[0], &later);
  char* fragment = read_again(p.stages[1], now[1], &later);
  if (!later) {
    log_printf("RELOAD SHADER: %s\n", p.displayName);
    const ProgramRebuild r = rebuild_shader_program(vertex, fragment);
    for (int i = 0; i < 2; ++i) p.stages[i].stamp = now[i];
    p.retry = false;
    if (r.program != 0) {
      take_program(p, r.program);
    } else {
      keep_program(p, r);
    }
  }
  if (vertex != nullptr) free_text_file(vertex);
  if (fragment != nullptr) free_text_file(fragment);
  return !later;
}

// Stamps the program's files into `now`. Whether they differ from the last build's,
// and none has gone missing: an editor that saves by renaming a new file over the old
// one may leave a moment with no file, and the program then waits for the new one.
bool ready_to_rebuild(const WatchedProgram& p, FileStamp (&now)[2]) {
  bool changed = p.retry;
  for (int i = 0; i < 2; ++i) {
    const WatchedStage& s = p.stages[i];
    if (s.name == nullptr) continue;
    now[i] = file_stamp(s.path);
    if (s.stamp.exists && !now[i].exists) return false;
    changed = changed || now[i] != s.stamp;
  }
  return changed;
}

}  // namespace

void watch_shader_files(const fs::path& folder) {
  stop_watching_shader_files();
  watch().on = true;
  watch().folder = folder;
}

void stop_watching_shader_files() {
  Watch& w = watch();
  w.on = false;
  w.folder.clear();
  w.programs.clear();
  w.status.clear();
}

bool watching_shader_files() { return watch().on; }

void build_watched_program(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName, ProgramUser user) {
  WatchedProgram p;
  p.program = program;
  p.displayName = displayName;
  p.user = user;
  p.stages[0] = watched_stage(vertexFile);
  p.stages[1] = watched_stage(fragmentFile);
  // Stamped before reading: a save that lands while the text is read is seen next frame.
  for (WatchedStage& s : p.stages) {
    if (s.name != nullptr) s.stamp = file_stamp(s.path);
  }
  char* vertex = read_first(p.stages[0]);
  char* fragment = read_first(p.stages[1]);
  build_shader_program(program, vertex, fragment, displayName);
  if (vertex != nullptr) free_text_file(vertex);
  if (fragment != nullptr) free_text_file(fragment);
  GLint linked = 0;
  glGetObjectParameterivARB(*program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  p.linked = linked != 0;
  p.retry = !p.linked;
  watch().programs.push_back(std::move(p));
}

bool reload_changed_shaders() {
  bool any = false;
  for (WatchedProgram& p : watch().programs) {
    FileStamp now[2];
    if (ready_to_rebuild(p, now)) any = rebuild(p, now) || any;
  }
  return any;
}

std::string_view shader_status() { return watch().status; }
