// Loading and freeing a module through the installed file operations (xm_file_io.h).
#pragma once
#include <cstdint>
#include <string>

#include "music/xm_song.h"

// Reads a whole module, opening the stream with `name` and closing it before returning.
// Returns none when the stream cannot be opened or the module is refused; `reason` (if
// given) then receives a one-line explanation.
XmSong* xm_load(intptr_t name, std::string* reason = nullptr);

// Releases a song with all its patterns, instruments and samples. Playback of the song
// must have been stopped (the output stage does that before calling here).
void xm_free(XmSong* song);

// Installs the resource-backed operations, loads "XMAUDIO" resource `resource_id` and
// returns the song (none if it does not load).
XmSong* xm_play_resource(int resource_id);
