#!/usr/bin/env bash
# The sound server lost during a live run and started again: the demo in a window of a
# virtual X server, its sound through a private PulseAudio whose server is killed (-9)
# while the music plays and started again a few seconds later. The run ends by itself
# with status 0; stderr says once that the device was lost and once that the music came
# back; the clock in the title bar moved while the sound was lost; the new server's sink
# heard the music (a recording of its monitor is not silent); the log has its lines and
# its closing rule. Then the same for `kelvaron-xm play`: a line when the device is lost,
# one when it is back, and the song ends on time (its clock ran on) with status 0.
#   sound_lost_test.sh KELVARON KELVARON_XM MODULE
set -euo pipefail
kelvaron=$(realpath "$1")
xm=$(realpath "$2")
module=$(realpath "$3")
for tool in pulseaudio parec Xvfb xdotool sox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
xvfb_pid='' demo_pid='' rec_pid=''
export XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir"
mkdir -m 700 "$XDG_RUNTIME_DIR"
server() { pulseaudio -n --daemonize=yes --exit-idle-time=-1 --load="module-null-sink sink_name=nullsink" \
  --load=module-native-protocol-unix 2>/dev/null; }
kill_server() { kill -9 "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" && rm -f "$XDG_RUNTIME_DIR/pulse/pid"; }
cleanup() {
  for pid in $demo_pid $rec_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
fail() { echo "FAILED: $1" >&2; tail -20 err.txt debug.txt 2>/dev/null >&2; exit 1; }
check() { eval "$1" || fail "$2"; }
# Waits up to $2 seconds for the text $1 in err.txt.
said() { for _ in $(seq $(($2 * 10))); do grep -qF "$1" err.txt 2>/dev/null && return 0; sleep 0.1; done; return 1; }
once() { [[ $(grep -cF "$1" err.txt) -eq 1 ]]; }
# The loudest sample of a raw 16-bit stereo recording, from 0 to 1.
peak() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }
# The title's clock "mm:ss:hh  [N fps]" in hundredths.
title_time() {
  xdotool getwindowname "$window" | awk -F'[: ]' '{print ($1 * 60 + $2) * 100 + $3}'
}

server || fail "the sound server did not start"
exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display SDL_AUDIODRIVER=pulseaudio

# The demo: the music starts, then the server goes.
SDL_VIDEODRIVER=x11 "$kelvaron" --no-setup --size 320x240 --seconds 40 >out.txt 2>err.txt &
demo_pid=$!
check 'said "kelvaron: sound: the default audio device" 120' "the demo did not start its sound on the server"
window=$(xdotool search --sync --pid "$demo_pid" | head -1)
sleep 2
kill_server
check 'said "kelvaron: sound: the audio device was lost; the demo goes on silently" 10' "the loss was not said"
# The title is rewritten every fourth frame: on a slow machine, a second behind.
before=$(title_time)
sleep 3
during=$(title_time)
check '[[ $during -ge $((before + 100)) ]]' "the clock did not move while the sound was lost ($before, then $during)"
server || fail "the sound server did not start again"
parec -d nullsink.monitor --raw --format=s16le --rate=44100 --channels=2 >new-server.raw 2>/dev/null &
rec_pid=$!
check 'said "kelvaron: sound: the default audio device is back; the music plays on at " 15' \
  "the music did not come back on the new server"
sleep 3
kill "$rec_pid" && wait "$rec_pid" 2>/dev/null || true
rec_pid=''
status=0
wait "$demo_pid" || status=$?
demo_pid=''
check '[[ $status -eq 0 ]]' "the demo ended with status $status"
check 'once "was lost" && once "is back"' "each change said more than once"
# Where the music came back: the demo's own time, the clock having run on meanwhile.
back=$(sed -n 's/.*the music plays on at 0:\([0-9]*\)$/\1/p' err.txt)
check '[[ $((10#$back)) -ge $((during / 100 + 2)) ]]' "the music came back at 0:$back, before the time the demo had reached"
level=$(peak new-server.raw)
check 'awk -v l="$level" "BEGIN { exit !(l > 0.05) }"' "the new server's sink heard nothing (peak $level)"
check 'grep -q "^\* INIT MUSIC$" debug.txt && [[ $(tail -n 1 debug.txt) == "-------------------------" ]]' \
  "the log lost its lines"
echo "demo: lost and back at 0:$back, the clock ran on ($before -> $during), the new server heard peak $level"

# The player: lines on stderr where there is no status line, and the song's own length.
: >err.txt
started=$SECONDS
"$xm" play --seconds 16 "$module" >out.txt 2>err.txt &
demo_pid=$!
sleep 3
kill_server
check 'said "kelvaron-xm: the audio device was lost; playing on silently" 10' "the player did not say the loss"
sleep 6
server || fail "the sound server did not start again"
check 'said "kelvaron-xm: the audio device is back" 15' "the player's sound did not come back"
status=0
wait "$demo_pid" || status=$?
demo_pid=''
check '[[ $status -eq 0 ]]' "the player ended with status $status"
took=$((SECONDS - started))
# The song time ran on through the loss: the 16 s took as long (and the wait for the new
# server's first sound), not the loss's 6 s and the retry's wait on top (26 s or more).
check '[[ $took -ge 15 && $took -le 22 ]]' "16 s of the song took $took s"
echo "player: lost and back, 16 s of the song in $took s, status 0"
