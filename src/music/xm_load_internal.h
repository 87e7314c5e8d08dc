// Pieces of the module loader shared between its files.
#pragma once
#include <string>

#include "music/xm_reader.h"
#include "music/xm_song.h"

// Each returns false with `reason` set when the module must be refused.
bool xm_load_patterns(XmReader& in, XmSong& song, int file_patterns, std::string& reason);
bool xm_load_instrument(XmReader& in, XmInstrument& ins, int index, std::string& reason);

// The refusal of a header whose size field runs past the end of the file: the file was
// cut there or the field is wrong, and either way what follows the header is not where
// the field says. "file truncated in the module header (its size, 4294967280 bytes,
// runs past the end of the file)".
std::string xm_header_past_end(const std::string& header, uint32_t size);
