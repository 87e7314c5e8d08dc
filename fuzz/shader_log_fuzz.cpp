// libFuzzer target: the input is a driver's compile message (the kept corpus starts
// from Mesa's, NVIDIA's and AMD's forms and from garbage), optionally preceded by a file
// name and a NUL. The rewriter must keep every line and line break, pass each line it
// does not rewrite through unchanged, and write each one it does rewrite as
// "file:line:[column:] [SEVERITY: ]message", with the line's number, the column's, the
// severity and the message all taken from the driver's line about source string 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/shader_log.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes a run of digits at the front of `text`; empty when there is none.
std::string_view take_digits(std::string_view* text) {
  size_t n = 0;
  while (n < text->size() && is_digit((*text)[n])) ++n;
  const std::string_view digits = text->substr(0, n);
  text->remove_prefix(n);
  return digits;
}

bool take(std::string_view* text, std::string_view literal) {
  if (text->substr(0, literal.size()) != literal) return false;
  text->remove_prefix(literal.size());
  return true;
}

// A driver's line naming a place in source string 0: the number it starts with (after
// the severity, in the third form) is all zeros.
bool names_source_zero(std::string_view in) {
  // Mesa's and NVIDIA's forms start with the number, the third after the severity.
  if (!take(&in, "ERROR: ")) take(&in, "WARNING: ");
  const std::string_view source = take_digits(&in);
  return !source.empty() && source.find_first_not_of('0') == std::string_view::npos;
}

// `out` is `in` rewritten: the place from `in`, then the rest of `in` unchanged.
void check_rewritten(std::string_view in, std::string_view out, std::string_view file) {
  check(names_source_zero(in));
  check(take(&out, file) && take(&out, ":"));
  const std::string_view line = take_digits(&out);
  check(!line.empty() && take(&out, ":") && in.find(line) != std::string_view::npos);
  if (is_digit(out.empty() ? ' ' : out[0])) {
    const std::string_view column = take_digits(&out);
    check(take(&out, ":") && in.find(column) != std::string_view::npos);
  }
  check(take(&out, " "));
  for (std::string_view severity : {"ERROR", "WARNING"}) {
    if (in.substr(0, severity.size()) == severity && out.substr(0, severity.size() + 2) == std::string(severity) + ": ")
      out.remove_prefix(severity.size() + 2);
  }
  // What is left is the driver's message, the end of its line.
  check(in.size() >= out.size() && in.substr(in.size() - out.size()) == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view file = "shaders/bloom.fs";
  // A name with a line break would add lines of its own; the checks go line by line.
  if (const size_t nul = input.find('\0'); nul != std::string_view::npos && nul < 256) {
    if (input.substr(0, nul).find('\n') == std::string_view::npos) file = input.substr(0, nul);
    input.remove_prefix(nul + 1);
  }
  const std::string output = locate_info_log(input, file);
  std::string_view in = input;
  std::string_view out = output;
  // Line by line: the same number of lines and breaks, each kept or rewritten.
  while (true) {
    const size_t in_end = in.find('\n');
    const size_t out_end = out.find('\n');
    check((in_end == std::string_view::npos) == (out_end == std::string_view::npos));
    const std::string_view in_line = in.substr(0, in_end);
    const std::string_view out_line = out.substr(0, out_end);
    if (in_line != out_line) check_rewritten(in_line, out_line, file);
    if (in_end == std::string_view::npos) break;
    in.remove_prefix(in_end + 1);
    out.remove_prefix(out_end + 1);
  }
  return 0;
}
