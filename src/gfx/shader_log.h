// Drivers' compile messages, turned towards the file they are about. A driver names a
// place as "source string : line" in its own way:
//   0:12(5): error: ...        (Mesa: line and column)
//   0(12) : error C0000: ...   (NVIDIA)
//   ERROR: 0:12: ...           (AMD and others; WARNING: alike)
// Each line of these forms about source string 0, the only one the demo passes, is
// rewritten to start with "file:line:" (":column:" too where the driver gives it), as
// compilers and editors write places; every other line passes through unchanged.
// The file's own line numbers are the driver's: the source is passed as the file
// holds it, with nothing put before it.
#pragma once
#include <string>
#include <string_view>

std::string locate_info_log(std::string_view info_log, std::string_view file);
