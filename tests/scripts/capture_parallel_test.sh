#!/usr/bin/env bash
# scripts/capture-parallel, run here with two jobs: the joined video holds the same
# pixels in every frame and the same samples as one whole capture, and a stretch that
# fails stops the join with status 1 and no video.
#   capture_parallel_test.sh REPO KELVARON
set -euo pipefail
repo=$1 kelvaron=$2
source "$(dirname "$0")/same_as_whole.sh"
for tool in parallel ffmpeg; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
common=(--size 96x72 --framebuffer 256)
check() { if ! eval "$1"; then echo "FAILED: $2" >&2; exit 1; fi; }

"$kelvaron" --capture whole --seconds 3 --fps 8 "${common[@]}" 2>/dev/null
"$repo/scripts/capture-parallel" -o joined.mkv --lossless --seconds 3 --fps 8 --parts 3 --jobs 2 \
  --kelvaron "$kelvaron" --work parts -- "${common[@]}" 2>log.txt || { cat log.txt; exit 1; }

same_as_whole joined.mkv "the joined video"
# Each stretch's first frame is the one before's last: drawn twice, encoded once.
check '[[ $(ls parts/part2/frame_*.png | head -1) == parts/part2/frame_000008.png ]]' "stretch 2 starts elsewhere"

# A stretch that fails (the one starting later here exits 3): nothing is joined.
cat >failing <<EOT
#!/bin/sh
case "\$*" in *"--from 2."*) exit 3 ;; esac
exec "$kelvaron" "\$@"
EOT
chmod +x failing
status=0
"$repo/scripts/capture-parallel" -o broken.mkv --lossless --seconds 3 --fps 8 --parts 3 --jobs 2 \
  --kelvaron "$dir/failing" --work broken -- "${common[@]}" 2>log.txt || status=$?
check '[[ $status -eq 1 ]]' "a failed stretch gave status $status"
check 'grep -q "stretch 3/3 failed on this machine (status 3)" log.txt' "no word of the failed stretch: $(cat log.txt)"
check 'grep -q "1 of 3 stretches did not finish" log.txt' "no word of what is left: $(cat log.txt)"
check '[[ ! -e broken.mkv ]]' "a video was made from a failed capture"

# A bad command line: one line, status 2.
status=0
"$repo/scripts/capture-parallel" -o x.mkv --seconds soon 2>log.txt || status=$?
check '[[ $status -eq 2 ]]' "a bad --seconds gave status $status"
echo "capture-parallel: 25 frames and $(stat -c %s whole.pcm) bytes of sound joined as the whole capture"
