#!/usr/bin/env bash
# Checks the scheduler's reduction of reorderings against the full search on every scheduled scene
# of the project lock (tests/scheduler/), each within the bound CI explores it: runs the scenes
# once as CI does and once without the reduction (ORVANTA_REDUCTION=off, with no time limit that
# counts), and prints, scene by scene and for each way readers count, the behaviours (each
# thread's values read) and schedules of both. The reduced search runs some of the full search's
# schedules, so it reaches a subset of its behaviours: the same count is the same behaviours.
# Fails when a scene's counts differ, or when a scene fails or prints no figures. Not run by CI:
# both searches of every scene take some five minutes on two processors, the full one more than
# three of them, where CI runs the whole program in a little over one.
#
# Builds the scheduled test program in the `release` build, or in the folder ORVANTA_BUILD names
# (configured already); arguments go to the program, e.g. --gtest_filter='LockSchedulesDeath.*'
# (every scene by default). ORVANTA_JOBS caps the build's jobs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${ORVANTA_JOBS:-$(nproc)}
build=${ORVANTA_BUILD:-}
if [ -z "$build" ]; then
  build=build/release
  cmake --preset release >/dev/null
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
cmake --build "$build" --target orvanta_lock_schedules -j "$jobs" >"$logs/build.log" 2>&1 ||
  { cat "$logs/build.log"; echo "scenes cross-check: the program does not build"; exit 1; }
program="$build/tests/scheduler/orvanta_lock_schedules"
if [ $# -eq 0 ]; then
  # Every scene; the small scenes the reduction's own test compares print no figures of the kind.
  set -- --gtest_filter='LockSchedules*-LockSchedulesReduction.*'
fi
status=0
"$program" "$@" >"$logs/reduced.log" 2>&1 || status=1
ORVANTA_REDUCTION=off ORVANTA_SCENE_SECONDS=86400 "$program" "$@" >"$logs/full.log" 2>&1 ||
  status=1

# One record per scene and way: scene, way, bound, schedules, behaviours, tab-separated, in the
# order the program explored them.
figures() {
  sed -nE 's/^scene "(.*)", readers counting with (plain stores|read-modify-writes): ([0-9]+) schedules within ([0-9]+) deviations?( \(no reduction\))?, ([0-9]+) behaviours,.*/\1\t\2\t\4\t\3\t\6/p' "$1" |
    sed -E 's/\tplain stores\t/\tplain\t/; s/\tread-modify-writes\t/\trmw\t/'
}
figures "$logs/reduced.log" >"$logs/reduced.tsv"
figures "$logs/full.log" >"$logs/full.tsv"

printf '%-11s %-11s %-17s %-17s %-5s %-5s %s\n' behaviours "" schedules "" bound way scene
printf '%-11s %-11s %-17s %-17s %-5s %-5s %s\n' reduced full reduced full "" "" ""
paste "$logs/reduced.tsv" "$logs/full.tsv" | awk -F'\t' '
  {
    same = $1 == $6 && $2 == $7 && $3 == $8
    verdict = !same ? "  <- not the same scene" : $5 != $10 ? "  <- behaviours differ" : ""
    if (verdict != "") bad++
    printf "%-11s %-11s %-17s %-17s %-5s %-5s %s%s\n", $5, $10, $4, $9, $3, $2, $1, verdict
    reduced += $4; full += $9
  }
  END {
    printf "%d scene explorations, %d schedules reduced, %d full\n", NR, reduced, full
    exit (bad > 0)
  }' || status=1
if [ "$(wc -l <"$logs/reduced.tsv")" -ne "$(wc -l <"$logs/full.tsv")" ]; then
  echo "the two searches explored different numbers of scenes"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "== the reduced search's output"
  grep -v '^scene ' "$logs/reduced.log" | grep -E 'FAILED|failed|took over|refused' || true
  echo "== the full search's output"
  grep -v '^scene ' "$logs/full.log" | grep -E 'FAILED|failed|took over|refused' || true
  echo "scenes cross-check: FAILED"
  exit 1
fi
echo "scenes cross-check: the reduced search reaches every behaviour the full search reaches"
