// The Windows build has no second input pipe to hand an encoder (its programs see no
// descriptor 3), so video through a piped encoder is not offered there: the caller gets
// a clear reason and the PNG + WAV capture stays available.
#include "platform/piped_program.h"

PipedProgram* piped_program_start(const std::vector<std::string>&, int, std::string* error, bool* missing) {
  *error = "video through an encoder is not available in the Windows build; use --capture DIR";
  *missing = false;
  return nullptr;
}

std::string piped_program_second_input(const PipedProgram*) { return std::string(); }

bool piped_program_write(PipedProgram*, const void*, size_t) { return false; }

PipedProgramEnd piped_program_finish(PipedProgram*) { return {}; }
