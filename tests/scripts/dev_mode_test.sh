#!/usr/bin/env bash
# The demo maker's mode as its user drives it: the demo in a window of a virtual X
# server, the keys typed into it by xdotool. Opened at 30 s, paused: F12, F12 a second
# later, then Right and F12. The first two pictures are the same, the third is not, and
# the first is the frame at 30 s of a capture of the same size. Then Home and Page Down
# three times, typed faster than frames are drawn: the frame is the first at or after
# the third order position's start (23.04 s).
#   dev_mode_test.sh KELVARON
set -euo pipefail
kelvaron=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
xvfb_pid='' demo_pid=''
cleanup() {
  [[ -n $demo_pid ]] && kill "$demo_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
check() { if ! eval "$1"; then echo "FAILED: $2" >&2; cat debug.txt err.txt 2>/dev/null | tail -20 >&2; exit 1; fi; }
# Waits up to $2 seconds for file $1.
wait_for() { for _ in $(seq $(($2 * 10))); do [[ -e $1 ]] && return 0; sleep 0.1; done; return 1; }

# A free display: the server says which it took.
exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display <&3 || { echo "FAILED: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display

SDL_VIDEODRIVER=x11 "$kelvaron" --dev --no-setup --size 640x480 --start 30 --paused >out.txt 2>err.txt &
demo_pid=$!
ready() { grep -q "the demo maker's mode" debug.txt 2>/dev/null; }
for _ in $(seq 1200); do ready && break; kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
check ready "the demo did not get ready"
window=$(xdotool search --sync --pid "$demo_pid" | head -1)
xdotool windowfocus --sync "$window"

xdotool key F12
check 'wait_for kelvaron-30000.png 60' "F12 saved no kelvaron-30000.png"
sleep 1
xdotool key F12
check 'wait_for kelvaron-30000-2.png 60' "the second F12 saved no kelvaron-30000-2.png"
xdotool key Right F12
check 'wait_for kelvaron-31000.png 60' "Right and F12 saved no kelvaron-31000.png"
xdotool key Home Next Next Next F12
check 'wait_for kelvaron-23067.png 60' "Home, Page Down three times and F12 saved no kelvaron-23067.png: $(ls kelvaron-*.png)"
xdotool key Escape
status=0
wait "$demo_pid" || status=$?
demo_pid=''
check '[[ $status -eq 0 ]]' "the demo ended with status $status"

"$kelvaron" --capture cap --size 640x480 --from 30 --seconds 30 2>/dev/null
check 'cmp -s kelvaron-30000.png kelvaron-30000-2.png' "two pictures of a paused frame differ"
check '! cmp -s kelvaron-30000.png kelvaron-31000.png' "the picture a second later is the same"
check 'cmp -s kelvaron-30000.png cap/frame_000900.png' "the paused frame is not the capture's at 30 s"
echo "dev mode: paused frame held, the next second differs, the capture's frame at 30 s matched, page down landed on the third order"
