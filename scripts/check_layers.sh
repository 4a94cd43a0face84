#!/usr/bin/env bash
# Checks the include rule between the library's layers: a file includes only its own layer
# and the layers below it. The only upward includes allowed are the cycles the model itself
# closes, each from one .cpp file, listed in `allowed` below. Exits non-zero and names every
# offending include.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="${1:-$root/src/orvanta}"

layers=(foundation model parameters vector effects media timeline clipboard history project commands)

# Each line: the including file (relative to src/orvanta) and the layer it may reach upward.
allowed=(
  "foundation/GraphicsUtil.cpp timeline"
  "foundation/GraphicsUtil.cpp media"
  "foundation/GraphicsUtil.cpp parameters"
  "media/*.cpp project"
  "timeline/Timeline.cpp project"
)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

is_allowed() {
  local file=$1 target=$2 entry pattern layer
  for entry in "${allowed[@]}"; do
    pattern=${entry% *}
    layer=${entry#* }
    # shellcheck disable=SC2053
    [[ $file == $pattern && $target == "$layer" ]] && return 0
  done
  return 1
}

failures=0
while IFS= read -r path; do
  file=${path#"$src"/}
  own=${file%%/*}
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then
    continue
  fi
  while IFS= read -r line; do
    target=$(sed -E 's/.*#include "orvanta\/([A-Za-z]+)[/.].*/\1/' <<<"$line")
    if [ "$target" = "Orvanta" ]; then
      echo "$file: includes the umbrella header Orvanta.h"
      failures=$((failures + 1))
      continue
    fi
    target_rank=$(rank "$target")
    if [ "$target_rank" -lt 0 ]; then
      echo "$file: includes an unknown layer: $line"
      failures=$((failures + 1))
    elif [ "$target_rank" -gt "$own_rank" ] && ! is_allowed "$file" "$target"; then
      echo "$file: $own must not include $target: $line"
      failures=$((failures + 1))
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"orvanta/' "$path" || true)
done < <(find "$src" -name '*.h' -o -name '*.cpp' | grep -v '/Orvanta.h$' | sort)

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures upward include(s)"
  exit 1
fi
echo "layer check: passed"
