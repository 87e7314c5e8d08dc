// Drivers' compile messages turned towards the file: each known way of naming a place
// in source string 0 becomes "file:line:", anything else passes through as it came.
#include <gtest/gtest.h>

#include <string>

#include "gfx/shader_log.h"

namespace {

struct Case {
  const char* driver;
  const char* log;
  const char* expected;
};

TEST(ShaderLog, NamesTheFileAndLineWhereTheDriverNamesAPlace) {
  const Case cases[] = {
      {"Mesa", "0:12(5): error: syntax error, unexpected '}'",
       "shaders/bloom.fs:12:5: error: syntax error, unexpected '}'"},
      {"Mesa warning", "0:3(10): warning: `x' used uninitialized",
       "shaders/bloom.fs:3:10: warning: `x' used uninitialized"},
      {"NVIDIA", "0(12) : error C0000: syntax error, unexpected '}' at token \"}\"",
       "shaders/bloom.fs:12: error C0000: syntax error, unexpected '}' at token \"}\""},
      {"NVIDIA unspaced", "0(7): warning C7022: unrecognized profile specifier",
       "shaders/bloom.fs:7: warning C7022: unrecognized profile specifier"},
      {"AMD", "ERROR: 0:12: 'vec' : undeclared identifier",
       "shaders/bloom.fs:12: ERROR: 'vec' : undeclared identifier"},
      {"AMD warning", "WARNING: 0:4: extension not supported",
       "shaders/bloom.fs:4: WARNING: extension not supported"},
      // Another source string, a summary line and plain text are not about the file's lines.
      {"other string", "1:12(5): error: x", "1:12(5): error: x"},
      {"summary", "ERROR: 2 compilation errors.  No code generated.",
       "ERROR: 2 compilation errors.  No code generated."},
      {"plain", "error: linking with uncompiled shader", "error: linking with uncompiled shader"},
      {"not a place", "0:12 error", "0:12 error"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(locate_info_log(c.log, "shaders/bloom.fs"), c.expected) << c.driver;
}

TEST(ShaderLog, RewritesEachLineAndKeepsTheLineBreaks) {
  const std::string log =
      "0:2(1): error: syntax error\n"
      "0:9(3): error: `foo' undeclared\n"
      "\n";
  EXPECT_EQ(locate_info_log(log, "d/godrays.fs"),
            "d/godrays.fs:2:1: error: syntax error\n"
            "d/godrays.fs:9:3: error: `foo' undeclared\n"
            "\n");
}

}  // namespace
