// Serialises an XmModuleData as an XM file: format 0x0104, linear frequency table,
// packed pattern cells, 16-bit delta-coded samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xm_module.h"

namespace soundtrack {

// Returns an empty string on success, otherwise what is wrong with the module
// (and `out` is left empty).
std::string write_xm(const XmModuleData& module, std::vector<uint8_t>& out);

}  // namespace soundtrack
