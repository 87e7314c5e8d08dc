#include "support/log_capture.h"

#include <fstream>

#include "sys/log.h"

ScopedLog::ScopedLog() : open_(log_open() == 1) {}

ScopedLog::~ScopedLog() {
  if (open_) log_close();
}

std::vector<std::string> ScopedLog::lines() {
  if (open_) log_close();
  open_ = false;
  std::vector<std::string> result;
  std::ifstream in("debug.txt");
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  // Drop "debug file", the rule under it and the closing rule.
  if (result.size() >= 3) return std::vector<std::string>(result.begin() + 2, result.end() - 1);
  return {};
}
