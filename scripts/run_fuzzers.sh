#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, several at a time, starting
# from its committed corpus (fuzz/corpus/<target>/, left unchanged: what the run finds goes to
# a scratch folder). Usage: scripts/run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET] [JOBS]. Fails
# when a target crashes, breaks a property or draws a sanitizer report, and shows its output
# and the input that failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: run_fuzzers.sh BUILD_DIR [SECONDS] [JOBS]}
seconds=${2:-5}
jobs=${3:-$(nproc)}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets in $build/fuzz"
  exit 1
fi

# One target: its log and the status it ended with go to the scratch folder.
run_one() {
  local target=$1 name
  name=$(basename "$target")
  mkdir -p "$scratch/$name"
  if "$target" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="$scratch/$name-" "$scratch/$name" "$root/fuzz/corpus/$name" \
      >"$scratch/$name.log" 2>&1; then
    echo ok >"$scratch/$name.status"
  else
    echo failed >"$scratch/$name.status"
  fi
}
export -f run_one
export root scratch seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$scratch/$name.status")" != ok ]; then
    failed=1
    echo "== $name failed"
    cat "$scratch/$name.log"
    for artifact in "$scratch/$name"-*; do
      echo "== input that failed ($artifact):"
      od -c "$artifact" | head -20
    done
    continue
  fi
  echo "$name: $(grep -Eo 'Done [0-9]+ runs' "$scratch/$name.log" || echo done)"
done
exit "$failed"
