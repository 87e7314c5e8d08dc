// The extension string and version checks, the same on every backend.
#include <GL/gl.h>

#include <cstdio>   // sscanf() for the version
#include <cstring>  // strlen(), strncmp() for the extension words

#include "platform/gl_proc.h"
#include "platform/gl_requirement.h"

// Matches whole space-separated words only, so a name that is a prefix of a longer listed name is
// not found.
bool gl_has_extension(const char* extension) {
  const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr || extension == nullptr) return false;
  const std::size_t n = std::strlen(extension);
  for (const char* p = list; *p != '\0';) {
    while (*p == ' ') ++p;
    const char* end = p;
    while (*end != ' ' && *end != '\0') ++end;
    if (static_cast<std::size_t>(end - p) == n && std::strncmp(p, extension, n) == 0) return true;
    p = end;
  }
  return false;
}

bool gl_has_version(int major, int minor) {
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int have_major = 0, have_minor = 0;
  // Reads the leading major.minor of the version text. "2.1 Mesa" gives 2 and 1, which meets 2.0
  // but not 3.0. Text that does not parse counts as unmet.
  if (text == nullptr || std::sscanf(text, "%d.%d", &have_major, &have_minor) != 2) return false;
  return have_major > major || (have_major == major && have_minor >= minor);
}

bool gl_requirement_met(const char* requirement) {
  if (requirement == nullptr) return false;
  // A requirement that starts with GL_ is an extension name. Anything else must parse as a version
  // number, or it counts as unmet.
  if (std::strncmp(requirement, "GL_", 3) == 0) return gl_has_extension(requirement);
  int major = 0, minor = 0;
  if (std::sscanf(requirement, "%d.%d", &major, &minor) != 2) return false;
  return gl_has_version(major, minor);
}
