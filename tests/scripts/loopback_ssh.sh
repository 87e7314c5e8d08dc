# Sourced by the SSH tests: OpenSSH servers started here as plain processes on 127.0.0.1
# and free ports, each with its own configuration, sharing a host key and a user key made
# for the run (no password).
#
# Nothing of the machine's own SSH set-up is read or written: a server reads only the
# configuration written here, the client is always run with `-F` (which skips
# /etc/ssh/ssh_config and ~/.ssh/config) and that configuration names the key and the
# known-hosts file, both in the run's folder.
#
# The sourcing test has defined skip() and made the run's folder its current one, which
# loopback_ssh_start uses. loopback_ssh_stop_all belongs in its EXIT trap.
sshd=/usr/sbin/sshd
declare -A sshd_pid=() sshd_port=()

# Skips (status 77) without the programs the SSH tests need.
loopback_ssh_needs() {
  [[ -x $sshd ]] || skip "no OpenSSH server at $sshd (on Debian: apt-get install openssh-server)"
  local tool
  for tool in ssh ssh-keygen parallel ffmpeg rsync "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  # Run as root, a server wants its privilege-separation folder; the system's service is
  # not started for it.
  if [[ $(id -u) -eq 0 && ! -d /run/sshd ]]; then mkdir -p -m 0755 /run/sshd; fi
  ssh-keygen -q -t ed25519 -N '' -C kelvaron-test-host -f host_key
  ssh-keygen -q -t ed25519 -N '' -C kelvaron-test-user -f user_key
  cp user_key.pub authorized_keys
  user=$(id -un)
  : >known_hosts
}

loopback_free_port() { echo $((20000 + RANDOM % 40000)); }

# Starts the server NAME on a free port (sshd_port[NAME]), its host key known to the
# client. StrictModes would refuse the keys file: the run's folder lies under the
# world-writable /tmp. Root may log in with a key only, as on a worker machine set up
# for this.
loopback_ssh_start() {
  local name=$1 port attempt
  for attempt in 1 2 3 4 5; do
    port=$(loopback_free_port)
    cat >"$name.sshd_config" <<EOT
ListenAddress 127.0.0.1
Port $port
HostKey $PWD/host_key
PidFile none
AuthorizedKeysFile $PWD/authorized_keys
AllowUsers $user
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
PermitRootLogin prohibit-password
StrictModes no
EOT
    "$sshd" -D -e -f "$PWD/$name.sshd_config" 2>"$name.sshd.log" &
    sshd_pid[$name]=$!
    for _ in $(seq 200); do # up to 20 s on a busy machine
      if grep -q 'Server listening' "$name.sshd.log"; then
        sshd_port[$name]=$port
        echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 host_key.pub)" >>known_hosts
        return 0
      fi
      kill -0 "${sshd_pid[$name]}" 2>/dev/null || break
      sleep 0.1
    done
    loopback_ssh_stop "$name"
  done
  cat "$name.sshd.log"
  echo "FAILED: the SSH server $name did not start" >&2
  exit 1
}

loopback_descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    loopback_descendants "$child"
  done
}

# Stops the server NAME as a lost machine stops: the listener, every session it forked
# and all they run (jobs included) go at once, and the clients' connections drop. Each
# process is frozen first, so none starts another while the tree is gathered.
loopback_ssh_stop() {
  local pid=${sshd_pid[$1]:-} tree=() each
  [[ -n $pid ]] || return 0
  kill -STOP "$pid" 2>/dev/null || true
  while read -r each; do
    kill -STOP "$each" 2>/dev/null && tree+=("$each")
  done < <(loopback_descendants "$pid")
  # A second look finds what was forked while the first one ran.
  while read -r each; do
    kill -STOP "$each" 2>/dev/null && tree+=("$each")
  done < <(loopback_descendants "$pid")
  kill -KILL "$pid" "${tree[@]}" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset "sshd_pid[$1]"
}

loopback_ssh_stop_all() {
  local name
  for name in "${!sshd_pid[@]}"; do loopback_ssh_stop "$name"; done
}

# The client's settings for Host ALIAS: the server NAME, as the test's user, with the
# run's key and known hosts, and no prompt.
#   loopback_ssh_host ALIAS NAME
loopback_ssh_host() {
  cat <<EOT
Host $1
  HostName 127.0.0.1
  Port ${sshd_port[$2]}
  User $user
  IdentityFile $PWD/user_key
  IdentitiesOnly yes
  UserKnownHostsFile $PWD/known_hosts
  GlobalKnownHostsFile /dev/null
  StrictHostKeyChecking yes
  BatchMode yes
  ConnectTimeout 20
EOT
}
