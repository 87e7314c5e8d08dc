#include "platform/process.h"

std::vector<std::string> process_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);  // already UTF-8 here
}

void attach_parent_console() {}  // output always goes to the terminal or where it was sent
