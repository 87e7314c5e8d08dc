/*
 * Builds the play command's two lines into caller buffers: the status line, cut to the terminal
 * width, and the short per-order line. Both share the m:ss time format and the pattern lookup, and
 * report snprintf's count clamped to what was stored.
 */
#include "xm_play_status.h"

#include <algorithm>  // std::min, std::max
#include <cstdio>

#include "music/xm_player.h"  // kXmOutputRate

namespace {

// The name as a terminal can show it: control bytes and bytes above ASCII (a code page
// we cannot know) become '?'.
void printable_name(const XmSong& song, char* out, size_t size) {
  // Leaves room for the terminating NUL, so a 40-byte name copied into 32 bytes keeps 31.
  size_t n = std::min(song.name.size(), size - 1);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(song.name[i]);
    out[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  out[n] = '\0';
}

int32_t pattern_of(const XmSong& song, XmBlockPosition at) { return song.orders[at.order]; }

int32_t rows_of(const XmSong& song, XmBlockPosition at) {
  const size_t p = static_cast<size_t>(pattern_of(song, at));
  // A pattern index past the song's patterns counts as 0 rows.
  return p < song.patterns.size() ? song.patterns[p].rows : 0;
}

// snprintf's count, kept within the buffer when the text was cut.
int written(int n, size_t size) { return std::max(0, std::min(n, static_cast<int>(size) - 1)); }


// "  muted 1,3,12": the song's channels that are muted; nothing when none is.
void muted_list(uint32_t muted, int channels, char* out, size_t size) {
  out[0] = '\0';
  size_t n = 0;
  // c < 32 keeps the shift within the 32-bit mask, and the n + 4 check stops appending once fewer
  // than five bytes remain.
  for (int c = 0; c < channels && c < 32 && n + 4 < size; ++c) {
    if (!(muted >> c & 1)) continue;
    // The first muted channel brings the prefix and later ones a comma, so mask 0b101 gives "
    // muted 1,3".
    n += static_cast<size_t>(written(std::snprintf(out + n, size - n, "%s%d", n == 0 ? "  muted " : ",", c + 1),
                                     size - n));
  }
}

}  // namespace

void xm_format_time(int64_t frames, char* out, size_t size) {
  // Negative frames show as 0:00, and 2778300 frames are 63 s, shown as "1:03".
  const int64_t seconds = std::max<int64_t>(0, frames) / kXmOutputRate;
  std::snprintf(out, size, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
}


int xm_status_line(const XmSong& song, const XmPlayView& view, int columns, char* out, size_t size) {
  char name[32];
  char played[24];
  char length[24];
  char muted[128];
  printable_name(song, name, sizeof name);
  xm_format_time(view.played, played, sizeof played);
  if (view.length < 0) {
    std::snprintf(length, sizeof length, "--:--");
  } else {
    xm_format_time(view.length, length, sizeof length);
  }
  muted_list(view.muted, song.channels, muted, sizeof muted);
  const int n = std::snprintf(out, size, "%s%s%s / %s  order %3d/%d  pattern %3d  row %3d/%d%s%s%s", name,
                              name[0] != '\0' ? "  " : "", played, length, view.at.order, song.song_length,
                              pattern_of(song, view.at), view.at.row, rows_of(song, view.at), muted,
                              view.lost ? "  audio device lost" : "", view.paused ? "  paused" : "");
  const int fits = written(n, size);
  // A width of 80 columns allows at most 79 characters, and a width of 0 or less gives an empty
  // line.
  const int limit = std::max(0, columns - 1);
  if (fits > limit) out[limit] = '\0';
  return std::min(fits, limit);
}

int xm_order_line(const XmSong& song, const XmPlayView& view, char* out, size_t size) {
  char played[24];
  xm_format_time(view.played, played, sizeof played);
  const int n = std::snprintf(out, size, "%s  order %d/%d  pattern %d", played, view.at.order,
                              song.song_length, pattern_of(song, view.at));
  // The same clamped count as the status line, but with no width limit.
  return written(n, size);
}
