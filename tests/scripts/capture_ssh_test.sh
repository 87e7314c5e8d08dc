#!/usr/bin/env bash
# scripts/capture-parallel over SSH, for real: an OpenSSH server started here as a plain
# process on 127.0.0.1 and a free port, with its own configuration, a host key and a user
# key made for the run (no password). Two stretches run over that login, one on this
# machine, and the joined video holds the same pixels in every frame and the same samples
# as one local capture. A worker that refuses (a key it does not know, a port nobody
# listens on), with no retries, gives status 1 naming the worker, and no video.
#
# The servers and the client's settings: tests/scripts/loopback_ssh.sh.
#   capture_ssh_test.sh REPO KELVARON
set -euo pipefail
repo=$1 kelvaron=$2
source "$(dirname "$0")/same_as_whole.sh"
skip() { echo "SKIP: $*"; exit 77; }
source "$(dirname "$0")/loopback_ssh.sh"
dir=$(mktemp -d)
trap 'loopback_ssh_stop_all; rm -rf "$dir"' EXIT
cd "$dir"
check() { if ! eval "$1"; then echo "FAILED: $2" >&2; exit 1; fi; }
loopback_ssh_needs
ssh-keygen -q -t ed25519 -N '' -C kelvaron-test-stranger -f stranger_key
loopback_ssh_start worker
port=${sshd_port[worker]}
# A port that nobody listens on: one the server could not be started on is not known to
# be free, so take another and check that nothing answers there.
dead=$(loopback_free_port)
while [[ $dead == "$port" ]] || (exec 3<>"/dev/tcp/127.0.0.1/$dead") 2>/dev/null; do dead=$(loopback_free_port); done

# Any name reaches the one server (worker1 and worker2: two machines to capture-parallel,
# one job each), but stranger offers only a key the server does not know and deadport
# goes to a port nobody listens on. ssh keeps the first value it meets for an option
# (deadport's port comes before the server's) and gathers every IdentityFile.
cat >ssh_config <<EOT
Host stranger
  IdentityFile $dir/stranger_key
Host deadport
  Port $dead
Host * !stranger
  IdentityFile $dir/user_key
EOT
loopback_ssh_host "*" worker | grep -v IdentityFile >>ssh_config
login() { echo "1/ssh -F $dir/ssh_config $1"; }
ssh -F ssh_config worker1 true 2>ssh.log || { cat ssh.log worker.sshd.log; echo "FAILED: the test login does not work" >&2; exit 1; }

common=(--size 96x72 --framebuffer 256)
"$kelvaron" --capture whole --seconds 3 --fps 8 "${common[@]}" 2>/dev/null
"$repo/scripts/capture-parallel" -o joined.mkv --lossless --seconds 3 --fps 8 --parts 3 --jobs 1 \
  --sshlogin "$(login worker1)" --sshlogin "$(login worker2)" --sshlogin 1/: \
  --kelvaron "$kelvaron" --work parts -- "${common[@]}" 2>log.txt || { cat log.txt; exit 1; }

# Where each stretch ran: two over the login, one here.
hosts=$(awk -F'\t' 'NR > 1 { print $2 }' parts/jobs.log | sort | uniq -c | awk '{ $1 = ""; print }')
check '[[ $(grep -c "ssh -F" <<<"$hosts") -eq 2 && $(grep -cx " :" <<<"$hosts") -eq 1 ]]' \
  "the stretches did not run two over SSH and one here: $hosts"

same_as_whole joined.mkv "the video made over SSH"

# A worker that refuses, with no retries: the run stops with status 1, names it, and
# joins nothing.
for worker in stranger deadport; do
  status=0
  "$repo/scripts/capture-parallel" -o refused.mkv --lossless --seconds 3 --fps 8 --parts 2 --jobs 1 \
    --sshlogin "$(login $worker)" --sshlogin 1/: --retries 0 --kelvaron "$kelvaron" --work "refused-$worker" \
    -- "${common[@]}" 2>log.txt || status=$?
  check '[[ $status -eq 1 ]]' "a refusing worker ($worker) gave status $status: $(cat log.txt)"
  check 'grep -q "capture-parallel: .*$worker" log.txt' "the refusing worker is not named: $(cat log.txt)"
  check '[[ ! -e refused.mkv ]]' "a video was made though $worker refused"
done
echo "capture-parallel over SSH (127.0.0.1:$port): 25 frames and $(stat -c %s whole.pcm) bytes of sound as the local capture; a wrong key and a closed port refused with status 1"
