#!/usr/bin/env bash
# Explores every scheduled scene of the project lock (tests/scheduler/) within three deviations,
# more than CI allows most of them (three for the small scenes, two for most, one for the eight
# largest): builds the scheduled test program in the `release` build
# and runs it with ORVANTA_SCENE_BOUND=3, which lifts each scene's time limit too. The largest
# scenes then take from 40 minutes to well over an hour and a half each on one processor; the
# processors the script may use (`taskset`) are those the scenes' explorations share. Arguments
# go to the program, e.g. --gtest_filter='LockSchedulesDeath.*'. Not run by CI.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=${ORVANTA_JOBS:-$(nproc)}

cmake --preset release >/dev/null
cmake --build build/release --target orvanta_lock_schedules -j "$jobs"
ORVANTA_SCENE_BOUND=3 build/release/tests/scheduler/orvanta_lock_schedules "$@"
