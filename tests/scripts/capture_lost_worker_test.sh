#!/usr/bin/env bash
# scripts/capture-parallel losing a worker machine: two logins over SSH, each its own
# OpenSSH server on 127.0.0.1 (tests/scripts/loopback_ssh.sh), one job each. Once a
# stretch is being drawn over the second login, its server goes as a lost machine goes:
# the server, its sessions and the job at once. The stretch it had, and any given to it
# after, are tried again over the first login; the run ends with status 0, the lost
# connection shows among the stretch's messages, and the video holds the same pixels in
# every frame and the same samples as one local capture.
#   capture_lost_worker_test.sh REPO KELVARON
set -euo pipefail
repo=$1 kelvaron=$2
source "$(dirname "$0")/same_as_whole.sh"
skip() { echo "SKIP: $*"; exit 77; }
source "$(dirname "$0")/loopback_ssh.sh"
dir=$(mktemp -d)
run_pid=""
cleanup() {
  [[ -n $run_pid ]] && kill "$run_pid" 2>/dev/null
  loopback_ssh_stop_all
  # The folders parallel made for the jobs that were lost with their machine: nobody was
  # left to remove them.
  if [[ -d $dir/started ]]; then
    sed -n 's/^folder //p' "$dir"/started/* | while read -r folder; do
      case $folder in */.parallel/tmp/*) rm -rf "$folder" ;; esac
    done
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
check() { if ! eval "$1"; then echo "FAILED: $2" >&2; exit 1; fi; }
loopback_ssh_needs
loopback_ssh_start steady
loopback_ssh_start doomed
{ loopback_ssh_host steady steady; loopback_ssh_host doomed doomed; } >ssh_config
login() { echo "1/ssh -F $dir/ssh_config $1"; }
for host in steady doomed; do
  ssh -F ssh_config "$host" true 2>ssh.log || { cat ssh.log ./*.sshd.log; echo "FAILED: the login $host does not work" >&2; exit 1; }
done

# The program each stretch runs: kelvaron, after noting where it runs (the server's port,
# from SSH_CONNECTION) and in which folder. Over the second login it first waits while
# the file `hold` is there, so its machine is lost while the stretch is in hand.
mkdir started
touch hold
cat >noted <<EOT
#!/bin/sh
port=\$(echo "\$SSH_CONNECTION" | cut -d' ' -f4)
printf 'port %s\nfolder %s\nargs %s\n' "\$port" "\$PWD" "\$*" >"$dir/started/\$\$"
if [ "\$port" = ${sshd_port[doomed]} ]; then while [ -e "$dir/hold" ]; do sleep 0.05; done; fi
exec "$kelvaron" "\$@"
EOT
chmod +x noted

common=(--size 96x72 --framebuffer 256)
"$kelvaron" --capture whole --seconds 3 --fps 8 "${common[@]}" 2>/dev/null
"$repo/scripts/capture-parallel" -o joined.mkv --lossless --seconds 3 --fps 8 --parts 3 --jobs 1 \
  --sshlogin "$(login steady)" --sshlogin "$(login doomed)" \
  --kelvaron "$dir/noted" --work parts -- "${common[@]}" 2>log.txt &
run_pid=$!
doomed_port=${sshd_port[doomed]}
for _ in $(seq 600); do
  grep -qx "port $doomed_port" started/* 2>/dev/null && break
  sleep 0.1
done
check 'grep -qx "port $doomed_port" started/*' "no stretch began over the second login: $(cat log.txt)"
loopback_ssh_stop doomed
rm hold
status=0
wait "$run_pid" || status=$?
run_pid=""
check '[[ $status -eq 0 ]]' "the run that lost a worker gave status $status: $(cat log.txt)"

# The lost stretch began again over the first login, and every stretch is logged as
# made there.
steady_port=${sshd_port[steady]}
stretch() { sed -n 's/^args .*--capture \(part[0-9]*\) .*/\1/p' "$@"; }
lost=$(stretch $(grep -lx "port $doomed_port" started/*))
check '[[ -n $lost && $(stretch $(grep -lx "port $steady_port" started/*) | sort | tr "\n" " ") == "part1 part2 part3 " ]]' \
  "the three stretches, $lost among them, did not all begin over the first login: $(cat started/*)"
on_steady=$(awk -F'\t' 'NR > 1 && $7 == 0 && $8 == 0 && $2 ~ / steady$/ { n++ } END { print n + 0 }' parts/jobs.log)
check '[[ $on_steady -eq 3 ]]' "the job log does not show all three stretches made over the first login: $(cat parts/jobs.log)"
check 'grep -q "stretch [1-3]/3.*Connection.*closed\|stretch [1-3]/3.*refused" log.txt' \
  "the lost connection is not shown: $(cat log.txt)"

same_as_whole joined.mkv "the video made after losing a worker"
echo "capture-parallel losing a worker (127.0.0.1:$doomed_port stopped mid-run, $lost lost there): 3 stretches made over 127.0.0.1:$steady_port, 25 frames and $(stat -c %s whole.pcm) bytes of sound as the local capture"
