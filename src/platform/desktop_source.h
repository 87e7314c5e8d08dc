// What each backend asks its system for behind video_desktop_size(): the primary
// screen's current size in pixels, 0 x 0 when unknown.
#pragma once

void desktop_source_size(int* width, int* height);
