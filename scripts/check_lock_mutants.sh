#!/usr/bin/env bash
# Checks that the scheduled scenes of the project lock (tests/scheduler/) catch each fault of its
# protocol kept as a patch in tests/scheduler/mutants/. In a scratch copy of the tree, applies each
# patch in turn, builds the scheduled test program and runs the scenes the patch names ("Caught
# by:", a GoogleTest filter), and fails when a patch no longer applies to the code, when the
# scenes pass with it, or when they fail otherwise than the patch says ("Fails with:", the name of
# the property a run breaks, as the lock's header and the scenes name it, or of the invariant the
# lock finds broken). Prints one line per patch. Needs what a build of the tests needs;
# ORVANTA_JOBS caps the parallel jobs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${ORVANTA_JOBS:-$(nproc)}
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

tar -C "$root" -c --exclude=./build --exclude=./.git . | tar -x -C "$copy"
# ccache finds what other builds of the same sources compiled, wherever their clone lies: it
# takes paths relative to the build folder, so the copy builds in build/release, as deep as the
# `release` preset, whose build of the scheduled program (the same flags) it then finds whole.
# With ccache off, a cache of the copy's own still finds again what reversing a patch restores.
export CCACHE_BASEDIR="$copy"
export CCACHE_NOHASHDIR=1
if [ -n "${CCACHE_DISABLE:-}" ]; then
  unset CCACHE_DISABLE
  export CCACHE_DIR="$copy/.ccache"
fi
cmake -S "$copy" -B "$copy/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_EXAMPLES=OFF -DORVANTA_BUILD_BENCH=OFF \
  -DORVANTA_BUILD_FUZZ=OFF -DORVANTA_INSTALL=OFF -DORVANTA_WERROR=ON -DORVANTA_LLD=ON \
  >"$copy/configure.log" 2>&1 ||
  { cat "$copy/configure.log"; echo "lock mutants: the copy does not configure"; exit 1; }
program="$copy/build/release/tests/scheduler/orvanta_lock_schedules"

failed=0
for patch in "$root"/tests/scheduler/mutants/*.patch; do
  name=$(basename "$patch" .patch)
  scenes=$(sed -n 's/^Caught by: //p' "$patch")
  expected=$(sed -n 's/^Fails with: //p' "$patch")
  if [ -z "$scenes" ] || [ -z "$expected" ]; then
    echo "lock mutants: $name names no scene or no failure"
    failed=1
    continue
  fi
  if ! (cd "$copy" && patch -s -p1 --dry-run <"$patch" >/dev/null 2>&1); then
    echo "lock mutants: $name no longer applies to the code"
    failed=1
    continue
  fi
  (cd "$copy" && patch -s -p1 <"$patch")
  if ! cmake --build "$copy/build/release" --target orvanta_lock_schedules -j "$jobs" >"$copy/build.log" 2>&1; then
    cat "$copy/build.log"
    echo "lock mutants: $name does not build"
    failed=1
  elif "$program" --gtest_filter="$scenes" >"$copy/run.log" 2>&1; then
    echo "lock mutants: $name passes $scenes: the scenes miss the fault"
    failed=1
  elif ! grep -qF "schedule failed" "$copy/run.log" || ! grep -F "schedule failed" "$copy/run.log" | grep -qF "$expected"; then
    grep -v '^ *[0-9][0-9]* ' "$copy/run.log" | tail -20
    echo "lock mutants: $name fails otherwise than with \"$expected\""
    failed=1
  else
    echo "lock mutants: $name caught: $(grep -m1 -F "schedule failed" "$copy/run.log" | sed 's/^schedule failed: //')"
  fi
  (cd "$copy" && patch -s -R -p1 <"$patch")
done
if ((failed)); then
  exit 1
fi
echo "lock mutants: every fault caught"
