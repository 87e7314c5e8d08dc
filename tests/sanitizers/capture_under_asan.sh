#!/usr/bin/env bash
# The demo under AddressSanitizer, LeakSanitizer and UBSan (a build with
# KELVARON_SANITIZE): a capture at 160 x 120, one frame a second, of t = 41 .. 74 s. Its
# run-up, computed without drawing, plays the music and steps the scene to 41 s; its
# frames draw the last greetings of the credits (to 43 s), the end of the camera's
# flight (50 s) and every cue the music fires: the shafts' pulses from 58.1 s, the light
# shafts at 61.4 s, the orbits at 69.1 s and the sun's fire layer at 73.0 s. The frame
# writer's thread encodes each frame while the next is drawn, and the sound goes to the
# WAV. Any report fails the run: ASan and UBSan stop at the first, LeakSanitizer reports
# at the exit, and a report in the output fails it even with status 0.
#   capture_under_asan.sh KELVARON
set -euo pipefail
kelvaron=$1
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# No report is suppressed. Mesa's EGL library and its driver are loaded with dlopen and
# unloaded when SDL closes GL at the exit; what their globals still held is then reported
# as leaked, from a module that is gone and can be neither named nor suppressed. Loaded
# ahead, they stay to the end: their memory stays reachable, and ours is still checked.
multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
resident=()
for lib in "/usr/lib/$multiarch/libEGL_mesa.so.0" "/usr/lib/$multiarch/dri/swrast_dri.so"; do
  [[ -e $lib ]] && resident+=("$lib")
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s)
status=0
LD_PRELOAD="${resident[*]}" "$kelvaron" --capture "$dir/cap" --from 41 --seconds 74 --fps 1 --size 160x120 \
  --gl-check 2>"$dir/stderr.txt" || status=$?
if ((status != 0)) || grep -Eq 'Sanitizer|runtime error:' "$dir/stderr.txt"; then
  cat "$dir/stderr.txt" >&2
  echo "capture_under_asan: the sanitized capture failed (status $status)" >&2
  exit 1
fi
frames=$(find "$dir/cap" -name 'frame_*.png' | wc -l)
if ((frames != 34)) || [[ ! -s $dir/cap/audio.wav ]]; then
  echo "capture_under_asan: $frames frames (34 expected) or no sound" >&2
  exit 1
fi
echo "capture_under_asan: 34 frames of t = 41 .. 74 s and their sound, no sanitizer report ($(($(date +%s) - start)) s)"
