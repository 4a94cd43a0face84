#!/usr/bin/env bash
# Checks the include rule between the library's layers: a file includes only its own layer
# and the layers below it. The only upward includes allowed are the cycles the model itself
# closes, each from one .cpp file, listed in `allowed` below. Inside the layers listed in
# `subfolders`, the rule holds between their subfolders too: every file lies in one of them and
# includes only its own subfolder and those below it. Exits non-zero and names every offending
# include.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="${1:-$root/src/orvanta}"

layers=(foundation model parameters vector effects media timeline clipboard history project commands)

# Each line: the including file (relative to src/orvanta) and the layer it may reach upward.
allowed=(
  "foundation/GraphicsUtil.cpp timeline"
  "foundation/GraphicsUtil.cpp media"
  # File-backed media read their source and its file statistics.
  "media/components/AbstractFileMedia.cpp project"
  "media/kinds/AbstractIMFile.cpp project"
  "media/kinds/AMFile.cpp project"
  "media/components/FileMediaForwarding.cpp project"
  "media/kinds/FilePicture.cpp project"
  "media/kinds/ScreenVMFile.cpp project"
  "media/kinds/StandardVMFile.cpp project"
  "media/kinds/VMFile.cpp project"
)

# Each line: a layer and its subfolders, lowest first; a subfolder's detail/ is part of it.
subfolders=(
  "media core screen editors components kinds render"
  "effects functions edges model library"
)

declare -A ranks=()
for i in "${!layers[@]}"; do
  ranks[${layers[$i]}]=$i
done

# sub_ranks[<layer>/<subfolder>]: the subfolder's rank inside its layer.
declare -A sub_ranks=() ordered=()
for entry in "${subfolders[@]}"; do
  read -r layer_name folders <<<"$entry"
  ordered[$layer_name]=1
  rank=0
  for folder in $folders; do
    sub_ranks[$layer_name/$folder]=$rank
    rank=$((rank + 1))
  done
done

# Sets `sub_rank` to the rank of the subfolder that `path` (relative to src/orvanta, in an
# ordered layer) lies in, or to -1 when it lies in none of them.
sub_rank_of() {
  local path=$1 layer_name sub
  layer_name=${path%%/*}
  sub=${path#*/}
  sub_rank=-1
  [[ $sub == */* ]] || return 0
  sub=${sub%%/*}
  sub_rank=${sub_ranks[$layer_name/$sub]:--1}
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
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]+"orvanta/([A-Za-z]+)[/.]'
path_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]+"orvanta/([^"]+)"'
while IFS= read -r match; do
  path=${match%%:*}
  line=${match#*:}
  file=${path#"$src"/}
  own=${file%%/*}
  own_rank=${ranks[$own]:--1}
  [ "$own_rank" -ge 0 ] || continue
  [[ $line =~ $include_pattern ]] || continue
  target=${BASH_REMATCH[1]}
  if [ "$target" = "Orvanta" ]; then
    echo "$file: includes the umbrella header Orvanta.h"
    failures=$((failures + 1))
    continue
  fi
  target_rank=${ranks[$target]:--1}
  if [ "$target_rank" -lt 0 ]; then
    echo "$file: includes an unknown layer: $line"
    failures=$((failures + 1))
  elif [ "$target_rank" -gt "$own_rank" ] && ! is_allowed "$file" "$target"; then
    echo "$file: $own must not include $target: $line"
    failures=$((failures + 1))
  elif [ "$target" = "$own" ] && [ -n "${ordered[$own]:-}" ]; then
    [[ $line =~ $path_pattern ]]
    included=${BASH_REMATCH[1]}
    sub_rank_of "$file"
    own_sub=$sub_rank
    sub_rank_of "$included"
    target_sub=$sub_rank
    if [ "$own_sub" -lt 0 ]; then
      echo "$file: lies in none of the subfolders of $own"
      failures=$((failures + 1))
    elif [ "$target_sub" -lt 0 ]; then
      echo "$file: includes a file in none of the subfolders of $own: $line"
      failures=$((failures + 1))
    elif [ "$target_sub" -gt "$own_sub" ]; then
      echo "$file: a lower subfolder of $own includes a higher one: $line"
      failures=$((failures + 1))
    fi
  fi
done < <(grep -rE --include='*.h' --include='*.cpp' "$include_pattern" "$src" |
           grep -v '^[^:]*/Orvanta\.h:' | sort)

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures upward include(s)"
  exit 1
fi
echo "layer check: passed"
