// The values of kelvaron-xm's options that are more than a number: times and channel
// lists. Each parser returns an empty string when the text is good, else why not.
#pragma once
#include <cstdint>
#include <string>

// "90", "90.5", "1:30" or "1:30.250" (minutes, then seconds 00 to 59 with two digits),
// 0 to an hour: frames at 44100 Hz, rounded to the nearest.
std::string xm_parse_time(const std::string& text, int64_t* frames);

// "1,3,10": channels 1 to 32 as `info` counts them, as bits (channel 1 = bit 0).
std::string xm_parse_channels(const std::string& text, uint32_t* channels);
