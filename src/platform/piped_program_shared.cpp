// What both systems say of a piped program's end.
#include "platform/piped_program.h"

std::string piped_program_end_text(const PipedProgramEnd& end) {
  if (end.signal != 0) return "killed by signal " + std::to_string(end.signal);
  if (end.status >= 0 && (end.status != 0 || !end.write_failed))
    return "status " + std::to_string(end.status);
  // Exited 0 without reading all it was given.
  if (end.status == 0) return "status 0, before it had read all it was given";
  return "not started";
}
