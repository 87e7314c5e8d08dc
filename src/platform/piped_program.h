// Another program run with two pipes into it: one on its standard input, and a second
// input it opens by the argument piped_program_next_second_argument gives (its file
// descriptor 3 on POSIX systems, "pipe:3"; a named pipe on Windows). Used to hand frames
// and sound to an encoder as they are made. The program is started from an argument
// vector, never through a shell. Main thread.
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

// How the program that the next piped_program_start starts names its second input, for
// its arguments: "pipe:3", or the name of the pipe that will be made for it.
std::string piped_program_next_second_argument();

// A file name that opens the write end of the pipe to its second input (for code that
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
