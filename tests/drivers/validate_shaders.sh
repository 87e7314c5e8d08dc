#!/usr/bin/env bash
# Compiles every shader source in DIR with the reference GLSL compiler
# (glslangValidator), at the #version each file declares, as the driver receives it:
# the file's text alone (the demo prepends nothing). A vendor's compiler may accept
# what the reference refuses and another vendor's may not; this holds the sources to
# the language itself. Each failure is printed as FILE:LINE: message.
#
#   validate_shaders.sh DIR     exit 0 when every .vs/.fs file compiles
set -uo pipefail
dir=${1:?usage: validate_shaders.sh DIR}
if ! command -v glslangValidator >/dev/null; then
  echo "validate_shaders: glslangValidator is missing (scripts/setup installs glslang-tools)" >&2
  exit 1
fi

# The stage from the name: the demo names vertex stages .vs and fragment stages .fs.
stage_of() {
  case $1 in
    *.vs) echo vert ;;
    *.fs) echo frag ;;
    *) return 1 ;;
  esac
}

failed=0
checked=0
for file in "$dir"/*; do
  stage=$(stage_of "$file") || continue
  checked=$((checked + 1))
  # Without a #version line a driver picks its own default; the sources name theirs.
  if ! grep -qE '^[[:space:]]*#[[:space:]]*version[[:space:]]+[0-9]+' "$file"; then
    echo "$file:1: no #version line" >&2
    failed=1
    continue
  fi
  # glslang names the source string and line ("ERROR: 0:12: ..."); the file stands
  # in for the string, since each file is given to the driver as one string.
  if ! output=$(glslangValidator -S "$stage" "$file" 2>&1); then
    echo "$output" | grep -E '^(ERROR|WARNING): [0-9]+:[0-9]+: ' | grep -v "compilation terminated" |
      awk -v file="$file" '{ kind = tolower(substr($1, 1, length($1) - 1)); split($2, at, ":")
        sub(/^[A-Z]+: [0-9]+:[0-9]+: /, ""); print file ":" at[2] ": " kind ": " $0 }' >&2
    failed=1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "validate_shaders: no .vs or .fs files in $dir" >&2
  exit 1
fi
[ "$failed" -eq 0 ] && echo "validate_shaders: $checked sources compile at their declared version"
exit "$failed"
