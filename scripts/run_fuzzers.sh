#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, starting from its committed
# corpus (fuzz/corpus/<target>/, left unchanged: what the run finds goes to a scratch folder).
# Usage: scripts/run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]. Fails on the first target
# that crashes, breaks a property or draws a sanitizer report.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: run_fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-5}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets in $build/fuzz"
  exit 1
fi
for target in "${targets[@]}"; do
  name=$(basename "$target")
  mkdir -p "$scratch/$name"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="$scratch/$name-" "$scratch/$name" "$root/fuzz/corpus/$name" \
      >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log"
    for artifact in "$scratch/$name"-*; do
      echo "== input that failed ($artifact):"
      od -c "$artifact" | head -20
    done
    exit 1
  fi
  echo "$name: $(grep -Eo 'Done [0-9]+ runs' "$scratch/$name.log" || echo done)"
done
