/*
 * Maps a shader file's relative name to the resource id that embeds it, by a linear exact-string
 * search of a fixed table.
 */
#include "sys/loaders/embedded_files.h"

#include <cstring>  // strcmp() for the names

namespace {

struct EmbeddedFile {
  const char* name;
  int id;
};

// Must match the FSHADER lines of res/resources.rc.
constexpr EmbeddedFile kEmbeddedFiles[] = {
    {"shaders\\godrays.fs", 301},
    {"shaders\\sunspotsPass1.fs", 302},
    {"shaders\\sunspotsPass2.vs", 303},
    {"shaders\\sunspotsPass2.fs", 304},
    {"shaders\\sunspotsPass3.vs", 305},
    {"shaders\\sunspotsPass3.fs", 306},
    {"shaders\\sunspotsPass4.vs", 307},
    {"shaders\\sunspotsPass4.fs", 308},
    {"shaders\\sunspotsPass4Avg.vs", 309},
    {"shaders\\sunspotsPass4Avg.fs", 310},
    {"shaders\\sunspotsPass5.vs", 311},
    {"shaders\\sunspotsPass5.fs", 312},
    {"shaders\\bloom.fs", 313},
    {"shaders\\godraysBlur.fs", 314},
    {"shaders\\godraysWalk.fs", 315},
    {"shaders\\godraysStretch.fs", 316},
    {"shaders\\bloomRows.fs", 317},
    {"shaders\\bloomColumns.fs", 318},
};

}  // namespace

// Null, or a name not spelled exactly as listed (backslash separators, the same case), gives 0. If
// a name were listed twice, the first entry would win.
int embedded_file_id(const char* name) {
  if (name == nullptr) return 0;
  for (const EmbeddedFile& file : kEmbeddedFiles) {
    if (std::strcmp(file.name, name) == 0) return file.id;
  }
  return 0;
}
