#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/piped_program.h"
#include "support/thread_refusal.h"

#if defined(__linux__)
namespace {

// Exits 0 when, with no thread to be had, starting a program reports why and gives
// nothing to write to (the program itself is ended, not left waiting on its input).
[[noreturn]] void start_without_threads() {
  refuse_new_threads();
  std::string error;
  bool missing = true;
  PipedProgram* program = piped_program_start({"cat"}, 2, &error, &missing);
  std::fprintf(stderr, "%s\n", error.c_str());
  std::_Exit(program == nullptr && !missing && error.find("thread") != std::string::npos ? 0 : 1);
}

}  // namespace

TEST(PipedProgram, WithoutAThreadStartingFailsWithAReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(start_without_threads(), testing::ExitedWithCode(0), "writing thread");
}
#endif
