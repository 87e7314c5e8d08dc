// Runs a fuzz target's function over saved inputs, without libFuzzer, so that every
// build (gcc included) replays the corpora and every input that once failed (each
// target's <name>_replay is this driver and the target's body). Each
// argument is a file or a folder of files. Names each input before it runs, so that a
// crash names its input; status 0 when all ran.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* g_program = "fuzz_replay";

bool replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "%s: cannot read %s\n", g_program, file.string().c_str());
    return false;
  }
  std::fprintf(stderr, "%s\n", file.string().c_str());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0) g_program = argv[0];
  if (const char* slash = std::strrchr(g_program, '/')) g_program = slash + 1;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|DIR...\n", g_program);
    return 2;
  }
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(argv[i], error)) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(argv[i]);
    }
    if (error) {
      std::fprintf(stderr, "%s: cannot list %s: %s\n", g_program, argv[i], error.message().c_str());
      return 1;
    }
    for (const auto& f : files) {
      if (!replay(f)) return 1;
      ++count;
    }
  }
  std::printf("%s: %d inputs replayed\n", g_program, count);
  return 0;
}
