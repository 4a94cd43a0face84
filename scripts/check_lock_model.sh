#!/usr/bin/env bash
# Checks the protocol of the project lock with the SPIN model checker: generates, compiles and
# runs every scene of src/orvanta/model/detail/lock/protocol/ProjectLock.pml, searching all
# their states (no bitstate, no hash compaction), and fails, printing the checker's output and
# the property that does not hold, on an assertion violated, an invalid end state (a deadlock), a
# search left incomplete, or a scene that no longer reaches the paths it is there for (each of
# which must be a mark of the model). Then checks that the model fails where it must: the
# admission that counts queued reads as inside (ProjectLock_queuedReadsCounted.pml) in scene 1,
# on an assertion and on a deadlock, and a model that lets readers in while a writer waits with
# no reader inside (-DWRITER_HOLDS_BACK=0) on the admission's own property. Prints one line of
# figures per search. Needs spin and gcc; works in a temporary folder that it removes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
models="$root/src/orvanta/model/detail/lock/protocol"
for tool in spin gcc; do
  if ! command -v "$tool" >/dev/null; then
    echo "lock model: $tool is missing (scripts/install_packages.sh installs it)"
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Deep enough for every scene (the deepest reaches about 1,800), and a hash table for the
# largest (under a million states).
pan_options=(-m20000 -w21)

# What each scene plays, for the lines that name it.
scene_names=(
  ""
  "P's writer writes twice, X writes Q and reads P inside, R1 and R2 read Q inside P"
  "readers nest P and Q both ways, a writer on each"
  "P dies while keyed readers race it"
  "re-entry, reads inside a write, a guard's own read lock, a listed reader"
  "two writers hand P over while readers are held back"
  "a listed reader reads a second lock inside, a writer waiting on each"
)

# Builds the checker for a model and its defines.
build() {
  local model=$1
  shift
  rm -f pan pan.* ./*.trail
  if ! spin -o3 -a "$@" "$models/$model" >spin.log 2>&1 || ! gcc -O0 -DSAFETY -o pan pan.c >gcc.log 2>&1; then
    cat spin.log gcc.log 2>/dev/null || true
    echo "lock model: $model $* does not build"
    exit 1
  fi
}

figures() {
  awk '/states, stored$/ { states = $1 } /transitions \(= stored\+matched\)/ { moves = $1 }
       /total actual memory usage/ { memory = $1 } /elapsed time/ { time = $4 }
       END { printf "%s states, %s transitions, %s MB, %s s\n", states, moves, memory, time }' pan.log
}

# The property pan found not to hold, by its name: an assertion's, or noThreadWaitsForEver for an
# invalid end state (a deadlock).
violation() {
  sed -n 's/^pan:1: assertion violated \([A-Za-z]*\).*/\1/p
          s/^pan:1: invalid end state.*/noThreadWaitsForEver/p' pan.log | head -1
}

# Searches every state of a scene, given as its defines (-DSCENE=n and any other), and checks
# that it reaches the marks named after them.
check() {
  local defines mark scene
  read -ra defines <<<"$1"
  shift
  scene=$(sed -n 's/.*-DSCENE=\([0-9]\).*/\1/p' <<<"$1 ${defines[*]}")
  for mark in "$@"; do
    if ! grep -qF "printf(\"reached: $mark\\n\")" "$models/ProjectLock.pml"; then
      echo "lock model: scene $scene names a mark the model does not have: $mark"
      exit 1
    fi
  done
  build ProjectLock.pml "${defines[@]}"
  ./pan "${pan_options[@]}" >pan.log 2>&1 || true
  if ! grep -q 'errors: 0$' pan.log || ! grep -q '^Full statespace search' pan.log ||
    grep -qiE 'max search depth too small|search not completed|out of memory|hash table is full' pan.log; then
    cat pan.log
    if ls ./*.trail >/dev/null 2>&1; then
      cp "$models"/*.pml .
      echo "---- the trail: step, thread (its pid), the model's line and statement"
      spin -t -p "${defines[@]}" ProjectLock.pml | grep -E '^ *[0-9]+:' || true
    fi
    echo "lock model: scene $scene (${scene_names[$scene]}), ${defines[*]}: failed: $(violation)"
    echo "to search it again, from the repository's root:"
    echo "  model=\$PWD/src/orvanta/model/detail/lock/protocol/ProjectLock.pml"
    echo "  cd \"\$(mktemp -d)\" && spin -o3 -a ${defines[*]} \"\$model\" && gcc -DSAFETY -o pan pan.c &&"
    echo "    ./pan ${pan_options[*]}; cp \"\$model\" . && spin -t -p ${defines[*]} ProjectLock.pml"
    exit 1
  fi
  for mark in "$@"; do
    if grep -qF "printf('reached: $mark\\n')" pan.log; then
      cat pan.log
      echo "lock model: scene $scene (${scene_names[$scene]}), ${defines[*]}: no longer reaches: $mark"
      exit 1
    fi
  done
  echo "lock model: scene $scene (${scene_names[$scene]}), ${defines[*]}: $(figures)"
}

held_back=("a reader held back" "a held-back reader woken" "a writer waits")
check "-DSCENE=1" "${held_back[@]}" "a reader let in while a writer waits"
check "-DSCENE=1 -DXPID=3" "${held_back[@]}" "a reader let in while a writer waits"
check "-DSCENE=1 -DSPURIOUS=1" "${held_back[@]}" "a held-back reader woke by itself"
check "-DSCENE=2" "${held_back[@]}" "a reader let in while a writer waits"
dying=("refused, the project gone" "refused, the slot marked after counting"
  "refused, the project expired" "refused on waking, the slot marked"
  "the dying lock waits for its readers" "the dying thread's own slot left dead")
check "-DSCENE=3" "${dying[@]}" "a reader held back" "a held-back reader woken"
check "-DSCENE=3 -DSPURIOUS=1" "${dying[@]}" "a held-back reader woke by itself"
check "-DSCENE=4" "the writer's own read" "the write lock re-entered" \
  "a guard nested in one that holds the lock" "a listed reader let in" \
  "a listed reader held back" "a reader let in while a writer waits"
check "-DSCENE=5" "${held_back[@]}" "the write lock left to a waiting writer"
check "-DSCENE=6" "${held_back[@]}" "a listed reader let in" "a listed reader held back"

# Models that must fail. The admission that counts queued reads: an assertion fails (a reader
# let in on queued readers, or one asleep while readers hold the lock), and without assertions
# the scene deadlocks. A model that lets readers in while a writer waits, with no reader inside:
# the admission's own property fails.
expect_failure() {
  local what=$1 expected=$2
  shift 2
  ./pan "$@" >pan.log 2>&1 || true
  if [ "$(violation)" != "$expected" ]; then
    cat pan.log
    echo "lock model: $what: expected \"$expected\", found \"$(violation)\""
    exit 1
  fi
  echo "lock model: $what fails as it must: $expected"
}
build ProjectLock_queuedReadsCounted.pml -DSCENE=1
expect_failure "counting queued reads, scene 1" "scanCountsReadersInside" \
  "${pan_options[@]}"
expect_failure "counting queued reads, scene 1, without assertions" "noThreadWaitsForEver" \
  "${pan_options[@]}" -A
build ProjectLock.pml -DSCENE=1 -DWRITER_HOLDS_BACK=0
expect_failure "letting readers in while a writer waits, scene 1" \
  "letInOnReadersInside" "${pan_options[@]}"
echo "lock model: passed"
