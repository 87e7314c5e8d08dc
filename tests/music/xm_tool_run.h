// Runs kelvaron-xm with arguments and collects its exit status, stdout and stderr.
#pragma once
#include <sys/wait.h>
#include <unistd.h>  // getpid()

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the tool with `env` (NAME=value ...) put before the command.
inline ToolResult run_tool_with_env(const std::string& env, const std::string& args) {
  auto dir = std::filesystem::temp_directory_path();
  auto tag = std::to_string(::getpid());
  auto out = dir / ("kelvaron-xm-" + tag + ".out");
  auto err = dir / ("kelvaron-xm-" + tag + ".err");
  std::string cmd =
      env + " " + std::string(KELVARON_XM_TOOL) + " " + args + " >" + out.string() + " 2>" + err.string();
  int raw = std::system(cmd.c_str());
  ToolResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

inline ToolResult run_tool(const std::string& args) { return run_tool_with_env("", args); }
