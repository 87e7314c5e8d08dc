// Two small modules written byte by byte, each the shape of a rule that once broke the
// sound: a delayed note under a volume envelope (ED2 at speed 6, envelope (0,64)(8,0)),
// and a sample offset on a row without a note followed by a plain note. The peer
// measure plays them beside the test modules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ReproModule {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<ReproModule> xm_repro_modules();
