#include <gtest/gtest.h>

#include "platform/files.h"

// Where --log-to-state-dir puts the log: the base-directory rules for the state folder,
// including that relative or empty values are not taken (they would make the log's
// place depend on the working directory).
TEST(StateDirectory, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg_state_home;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/state", "/home/u", "/x/state"},
      {nullptr, "/home/u", "/home/u/.local/state"},
      {"", "/home/u", "/home/u/.local/state"},
      {"rel/state", "/home/u", "/home/u/.local/state"},
      {"/x/state", nullptr, "/x/state"},
      {nullptr, nullptr, ""},
      {"rel", "also/rel", ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(state_directory_from(c.xdg_state_home, c.home).string(), c.expected)
        << (c.xdg_state_home ? c.xdg_state_home : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}
