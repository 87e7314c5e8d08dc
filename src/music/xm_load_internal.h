// Pieces of the module loader shared between its files.
#pragma once
#include <string>

#include "music/xm_reader.h"
#include "music/xm_song.h"

// Each returns false with `reason` set when the module must be refused.
bool xm_load_patterns(XmReader& in, XmSong& song, int file_patterns, std::string& reason);
bool xm_load_instrument(XmReader& in, XmInstrument& ins, int index, std::string& reason);
