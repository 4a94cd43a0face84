#!/usr/bin/env bash
# Runs every test program of a build once (one process per layer rather than one per test),
# several at a time, and prints each failing program's output and a closing count.
# Usage: scripts/run_tests.sh BUILD_DIR [JOBS]
set -euo pipefail

build=$1
jobs=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The build lists the programs it makes; a program left over from another configuration is not
# among them.
mapfile -t programs < <(sort "$build/tests/programs.txt" 2>/dev/null)
if ((${#programs[@]} == 0)); then
  echo "no test programs in $build/tests"
  exit 1
fi

printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} sh -c \
  'p={}; n=$(basename "$p"); if "$p" --gtest_brief=1 >"$0/$n.log" 2>&1; then echo ok >"$0/$n.rc"; else echo fail >"$0/$n.rc"; fi' \
  "$logs"

passed=0
failed=0
for p in "${programs[@]}"; do
  n=$(basename "$p")
  log="$logs/$n.log"
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -1)
  bad=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:.*/\1/p' "$log" | tail -1)
  ran=${ran:-0}
  bad=${bad:-0}
  if [ "$(cat "$logs/$n.rc")" != ok ]; then
    echo "== $n failed"
    cat "$log"
    [ "$bad" -gt 0 ] || bad=1
  fi
  passed=$((passed + ran - bad))
  failed=$((failed + bad))
  echo "$n: $((ran - bad)) passed, $bad failed"
done
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
