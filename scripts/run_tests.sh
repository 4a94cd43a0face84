#!/usr/bin/env bash
# Runs every test program of a build once (one process per layer rather than one per test),
# several at a time, and prints each failing program's output and a closing count. Each program
# runs as JOBS processes, each a share of its tests (GoogleTest's sharding), so that one long
# program does not leave the other processors idle while it ends alone; one the build lists as
# "whole" runs as one process. The largest programs start first. With a LAUNCHER, each program
# runs under it (the launcher is given the program and its arguments, and hands on the
# environment).
# Usage: scripts/run_tests.sh BUILD_DIR [JOBS [LAUNCHER]]
set -euo pipefail

build=$1
jobs=${2:-$(nproc)}
launcher=${3:-}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The build lists the programs it makes, each on a line of its own, "whole" after one that runs
# as one process; a program left over from another configuration is not among them.
programs=()
declare -A shares
while read -r program whole; do
  programs+=("$program")
  shares[$program]=$([ "$whole" = whole ] && echo 1 || echo "$jobs")
done < <(sort "$build/tests/programs.txt" 2>/dev/null)
if ((${#programs[@]} == 0)); then
  echo "no test programs in $build/tests"
  exit 1
fi

# Every share of every program, the largest programs' first: a program's size stands in for
# how long its tests run.
for p in "${programs[@]}"; do
  for ((shard = 0; shard < shares[$p]; ++shard)); do
    echo "$(stat -c %s "$p") $p ${shares[$p]} $shard"
  done
done | sort -k1,1nr -s | cut -d' ' -f2- |
  xargs -P "$jobs" -L 1 sh -c \
    'p=$2; n=$(basename "$p").$4; if GTEST_TOTAL_SHARDS=$3 GTEST_SHARD_INDEX=$4 $1 "$p" --gtest_brief=1 >"$0/$n.log" 2>&1; then echo ok >"$0/$n.rc"; else echo fail >"$0/$n.rc"; fi' \
    "$logs" "$launcher"

passed=0
failed=0
for p in "${programs[@]}"; do
  name=$(basename "$p")
  ran_all=0
  bad_all=0
  for ((shard = 0; shard < shares[$p]; ++shard)); do
    n=$name.$shard
    log="$logs/$n.log"
    ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -1)
    bad=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:.*/\1/p' "$log" | tail -1)
    ran=${ran:-0}
    bad=${bad:-0}
    if [ "$(cat "$logs/$n.rc")" != ok ]; then
      echo "== $name (share $((shard + 1)) of ${shares[$p]}) failed"
      cat "$log"
      [ "$bad" -gt 0 ] || bad=1
    fi
    ran_all=$((ran_all + ran))
    bad_all=$((bad_all + bad))
  done
  passed=$((passed + ran_all - bad_all))
  failed=$((failed + bad_all))
  echo "$name: $((ran_all - bad_all)) passed, $bad_all failed"
done
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
