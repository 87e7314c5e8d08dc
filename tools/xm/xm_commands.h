// The commands of kelvaron-xm. Each returns the process exit status.
#pragma once
#include <string>

#include "music/xm_song.h"

int xm_info_command(const XmSong& song);
// seconds < 0: one pass of the song.
int xm_rows_command(XmSong* song, double seconds);
