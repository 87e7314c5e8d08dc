#!/usr/bin/env bash
# scripts/wine-system where the full-system route cannot work: it must end at once with
# status 77 and say why, so that the tests skip that stage instead of failing or hanging,
# and leave nothing behind but its own cache folder.
#   wine_system_skip_test.sh REPO
set -euo pipefail
repo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A folder of commands: the machine's own, less the one named, plus stubs written here.
tools() {
  local bin=$dir/bin-$1 t
  mkdir -p "$bin"
  for t in bash dirname mkdir df awk grep busybox ldd mke2fs dpkg-deb dpkg-query apt-get apt-cache \
           qemu-system-x86_64 Xvfb pulseaudio flock sha1sum cut cat tr sed find cp rm mv; do
    [[ $t == "$1" ]] && continue
    command -v "$t" >/dev/null || { echo "SKIP: $t is not installed"; exit 77; }
    ln -sf "$(command -v "$t")" "$bin/$t"
  done
  echo "$bin"
}
stub() {
  printf '#!/bin/bash\n%s\n' "$3" >"$1/$2"
  chmod +x "$1/$2"
}

no_qemu=$(tools qemu-system-x86_64)
no_kernel=$(tools apt-cache)
stub "$no_kernel" apt-cache 'exit 0'  # knows no package
no_space=$(tools df)
stub "$no_space" df 'echo "Filesystem 1K-blocks Used Available Use% Mounted on"; echo "x 1000 900 100 90% /"'

failed=0
while IFS='|' read -r name bin said; do
  status=0
  env -i PATH="$bin" HOME="$dir/home-$name" bash "$repo/scripts/wine-system" prepare >"$dir/out" 2>"$dir/err" ||
    status=$?
  if [[ $status != 77 ]] || ! grep -qF "$said" "$dir/err"; then
    echo "FAILED: $name: status $status, said: $(cat "$dir/err")" >&2
    failed=1
  fi
done <<EOT
no emulator|$no_qemu|qemu-system-x86_64 is missing
no kernel package|$no_kernel|linux-image-amd64 is unknown to apt
no space|$no_space|MiB free, 3072 needed
EOT
[[ $failed == 0 ]] && echo "wine-system skips, saying why, in all 3 cases"
exit $failed
