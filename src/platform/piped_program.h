// Another program run with two pipes into it: one on its standard input, one on its file
// descriptor 3 (which it opens as "pipe:3", say). Used to hand frames and sound to an
// encoder as they are made. The program is started from an argument vector, never
// through a shell. Main thread.
#pragma once
#include <cstddef>
#include <string>
#include <vector>  // also the buffers of pending writes

struct PipedProgram;  // opaque

// Starts argv[0] (looked up on PATH) with `argv`; up to `pending` writes to its standard
// input may wait to be written. Null when it cannot be started; then `error` says why,
// and `missing` is set when the program is not installed.
PipedProgram* piped_program_start(const std::vector<std::string>& argv, int pending, std::string* error,
                                  bool* missing);

// A file name that opens the write end of the pipe to its descriptor 3 (for code that
// writes to a named file, such as the offline sound sink).
std::string piped_program_second_input(const PipedProgram* program);

// Hands `bytes` over to be written to its standard input, waiting only while `pending`
// earlier writes are still waiting; false once a write has failed (the program has gone).
bool piped_program_write(PipedProgram* program, const void* bytes, size_t count);

// How the program ended.
struct PipedProgramEnd {
  int status = -1;            // its exit status; -1 when it did not exit (a signal, or not started)
  int signal = 0;             // the signal that ended it, 0 for none
  bool write_failed = false;  // a write to its standard input failed (it stopped reading)
  bool succeeded() const { return status == 0 && !write_failed; }
};

// Writes what is pending, closes both pipes (whoever opened the second input by name
// must have closed it), waits for the program and releases it.
PipedProgramEnd piped_program_finish(PipedProgram* program);

// "status 1", "killed by signal 9": how a program that did not succeed ended.
std::string piped_program_end_text(const PipedProgramEnd& end);
