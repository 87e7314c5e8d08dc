// The folder of XM test modules that CI provides beside the repository. A clone on its
// own has no such folder; the tests that read it then skip and say why, instead of
// failing on a file they cannot open.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

// Skips the current test when the folder is absent. Use it first in a test body or in
// a fixture's SetUp.
#define SKIP_WITHOUT_XM_TESTDATA()                                                         \
  do {                                                                                     \
    if (!std::filesystem::is_directory(KELVARON_XM_TESTDATA))                              \
      GTEST_SKIP() << "the XM test modules are not at " KELVARON_XM_TESTDATA               \
                      " (a folder beside the repository; set KELVARON_XM_TESTDATA to use " \
                      "another)";                                                          \
  } while (0)
