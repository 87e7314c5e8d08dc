// kelvaron-soundtrack: writes the demo's music module.
//   kelvaron-soundtrack <output.xm>
// The module is computed from the song description and the instrument synthesis
// alone, so every run writes the same bytes.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "arranger.h"
#include "instruments.h"
#include "xm_writer.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "kelvaron-soundtrack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: kelvaron-soundtrack <output.xm>");
  soundtrack::XmModuleData module;
  if (std::string error = soundtrack::arrange(soundtrack::kelvaron_song(), module); !error.empty())
    return fail(error);
  module.instruments = soundtrack::build_instruments();
  std::vector<uint8_t> bytes;
  if (std::string error = soundtrack::write_xm(module, bytes); !error.empty()) return fail(error);

  // Written beside the target and renamed, so a failed run never leaves half a file.
  const std::string path = argv[1];
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return fail("cannot write " + partial);
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0)
    return fail("cannot rename " + partial + " to " + path);
  std::printf("kelvaron-soundtrack: %s, %zu bytes, %zu orders of %d channels\n", path.c_str(), bytes.size(),
              module.orders.size(), module.channels);
  return 0;
}
