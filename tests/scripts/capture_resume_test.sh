#!/usr/bin/env bash
# scripts/capture-parallel --resume: a run stopped by SIGTERM while a stretch is being
# drawn keeps the stretches it finished; one of those is then damaged, and --resume makes
# the damaged one and those left again, keeps the others untouched (their parts and the
# job log say so), and joins a video with the same pixels in every frame and the same
# samples as one whole capture. A resume with other settings, or without its folder, is
# refused.
#   capture_resume_test.sh REPO KELVARON
set -euo pipefail
repo=$1 kelvaron=$2
source "$(dirname "$0")/same_as_whole.sh"
for tool in parallel ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
run_pid=""
trap '[[ -n $run_pid ]] && kill "$run_pid" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"
common=(--size 96x72 --framebuffer 256)
check() { if ! eval "$1"; then echo "FAILED: $2" >&2; exit 1; fi; }
options=(-o joined.mkv --lossless --seconds 3 --fps 8 --jobs 1 --kelvaron "$dir/held" --work parts)

# The program each stretch runs: kelvaron, except that the third stretch (from 1.5 s)
# waits first while the file `hold` is there, so the run is stopped while it is drawn.
# Its process id (kept by exec) is in `reached`.
cat >held <<EOT
#!/bin/sh
case "\$*" in *"--from 1.500 "*) echo \$\$ >"$dir/reached"; while [ -e "$dir/hold" ]; do sleep 0.05; done ;; esac
exec "$kelvaron" "\$@"
EOT
chmod +x held

"$kelvaron" --capture whole --seconds 3 --fps 8 "${common[@]}" 2>/dev/null

# Four stretches one after another; SIGTERM once the third has begun.
touch hold
"$repo/scripts/capture-parallel" "${options[@]}" --parts 4 -- "${common[@]}" 2>first.txt &
run_pid=$!
for _ in $(seq 600); do [[ -e reached ]] && break; sleep 0.1; done
check '[[ -e reached ]]' "the third stretch never began: $(cat first.txt)"
kill -TERM "$run_pid"
status=0
wait "$run_pid" || status=$?
run_pid=""
rm hold
check '[[ $status -eq 143 ]]' "the stopped run gave status $status: $(cat first.txt)"
check 'grep -q "stopped by SIGTERM; 2 of 4 stretches not finished; the 2 finished are kept in .*--resume --work" first.txt' \
  "the stopped run does not say what it kept: $(cat first.txt)"
check '[[ -f parts/part1/done && -f parts/part2/done && ! -f parts/part3/done ]]' \
  "the stopped run did not keep stretches 1 and 2 alone: $(ls parts/part*/done)"
# A stretch killed by the stop can stay a zombie for a moment, until whoever inherited
# it collects it; one that still runs is not a zombie.
running() { local state; state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 1; [[ ${state:0:1} != Z ]]; }
for _ in $(seq 50); do running "$(cat reached)" || break; sleep 0.1; done
check '! running "$(cat reached)"' "the third stretch still runs after the stop"

# Not trusted: the first stretch's sound loses its last byte, as a copy cut short would.
truncate -s -1 parts/part1/audio.wav
# A file made again has another time of change (to the nanosecond) and inode.
file_times() { stat -c '%n %y %i' "$@"; }
kept=$(file_times parts/part2/*)
logged=$(wc -l <parts/jobs.log)
"$repo/scripts/capture-parallel" "${options[@]}" --resume -- "${common[@]}" 2>second.txt || { cat second.txt; exit 1; }
check 'grep -q "stretch 1/4: its parts are not those recorded when it finished; making it again" second.txt' \
  "the damaged stretch is not named: $(cat second.txt)"
check 'grep -q "1 of 4 stretches finished and checked; making the other 3" second.txt' \
  "the resumed run does not say what it kept: $(cat second.txt)"
check '[[ $(file_times parts/part2/*) == "$kept" ]]' \
  "the finished stretch 2 was made again"
# The job log keeps the first run's lines and adds one for each stretch made now.
made=$(tail -n +$((logged + 1)) parts/jobs.log | grep -o -- '--capture part[0-9]*' | sort | tr '\n' ' ')
check '[[ $made == "--capture part1 --capture part3 --capture part4 " ]]' "the resumed run made: $made"

same_as_whole joined.mkv "the resumed capture"

# Refused: other settings than the folder's capture (status 1, nothing made again), and
# --resume without --work (status 2).
before=$(file_times parts/part*/done)
rm joined.mkv
status=0
"$repo/scripts/capture-parallel" -o joined.mkv --lossless --seconds 3 --fps 10 --resume --work parts \
  --kelvaron "$kelvaron" -- "${common[@]}" 2>log.txt || status=$?
check '[[ $status -eq 1 ]] && grep -q "was made with other settings" log.txt' "a resume at another rate gave status $status: $(cat log.txt)"
check '[[ ! -e joined.mkv && $(file_times parts/part*/done) == "$before" ]]' "a refused resume changed the capture"
status=0
"$repo/scripts/capture-parallel" -o joined.mkv --seconds 3 --resume 2>log.txt || status=$?
check '[[ $status -eq 2 ]] && grep -q "needs --work" log.txt' "--resume without --work gave status $status: $(cat log.txt)"
echo "capture-parallel --resume: stopped with 2 of 4 stretches kept, 1 found damaged; 3 made again and 25 frames and $(stat -c %s whole.pcm) bytes of sound as the whole capture"
