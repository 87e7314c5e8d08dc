// libFuzzer target: the input is a text file's bytes, as a user's edited shader source
// gives them. They go through the text loader twice: the translation alone
// (text_from_bytes), and a real file read by read_text_path, from a file in memory
// named by its /proc path. Both blocks must be the bytes with each CR LF pair read as
// LF (a lone CR, and a NUL, kept), ending in a NUL.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sys/loaders/text_file.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// What the loader must give: every "\r\n" replaced by "\n", found left to right.
std::string expected_text(std::string_view bytes) {
  std::string out;
  size_t at = 0;
  for (size_t pair = bytes.find("\r\n"); pair != std::string_view::npos; pair = bytes.find("\r\n", at)) {
    out.append(bytes.substr(at, pair - at)).push_back('\n');
    at = pair + 2;
  }
  out.append(bytes.substr(at));
  return out;
}

void check_block(char* block, const std::string& expected) {
  check(block != nullptr);
  check(std::memcmp(block, expected.data(), expected.size()) == 0);
  check(block[expected.size()] == '\0');
  free_text_file(block);
}

// The bytes as a file: an anonymous file in memory, read back by its path.
int memory_file(const uint8_t* data, size_t size) {
  const int fd = memfd_create("text_fuzz", 0);
  check(fd >= 0);
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, data + done, size - done);
    check(wrote > 0);
    done += static_cast<size_t>(wrote);
  }
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string expected = expected_text({reinterpret_cast<const char*>(data), size});
  check_block(text_from_bytes(data, size), expected);
  const int fd = memory_file(data, size);
  check_block(read_text_path("/proc/self/fd/" + std::to_string(fd)), expected);
  close(fd);
  return 0;
}
