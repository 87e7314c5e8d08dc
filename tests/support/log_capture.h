// The debug log of one test: opened in the current (temporary) working directory,
// closed and read back as the lines the code under test wrote, without the header
// and closing rules. Use inside a ScopedWorkDir.
#pragma once

#include <string>
#include <vector>

class ScopedLog {
 public:
  ScopedLog();
  ~ScopedLog();
  // Closes the log (once) and returns the lines written while it was open.
  std::vector<std::string> lines();

 private:
  bool open_ = false;
};
