#!/usr/bin/env bash
# Checks the protocol of the project lock with the SPIN model checker: generates, compiles and
# runs every scene of src/orvanta/model/detail/lock/protocol/ProjectLock.pml, searching all
# their states (no bitstate, no hash compaction), and fails, printing the checker's output, on
# an assertion violated, an invalid end state (a deadlock), a search left incomplete, or a scene
# that no longer reaches the paths it is there for. Then checks that the admission as it was
# before readers marked themselves queued (ProjectLock_before.pml) fails in scene 1, on an
# assertion and on a deadlock. Prints one line of figures per search. Needs spin and gcc; works
# in a temporary folder that it removes.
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

# Searches every state of a scene, given as its defines (-DSCENE=n and any other), and checks
# that it reaches the marks named after them.
check() {
  local defines mark
  read -ra defines <<<"$1"
  shift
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
    echo "lock model: ${defines[*]} failed; to search it again:"
    echo "  spin -o3 -a ${defines[*]} ProjectLock.pml && gcc -DSAFETY -o pan pan.c &&"
    echo "  ./pan ${pan_options[*]} && spin -t -p ${defines[*]} ProjectLock.pml"
    exit 1
  fi
  for mark in "$@"; do
    if grep -qF "printf('reached: $mark\\n')" pan.log; then
      cat pan.log
      echo "lock model: ${defines[*]} no longer reaches: $mark"
      exit 1
    fi
  done
  echo "lock model: ${defines[*]}: $(figures)"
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

# The admission before: an assertion fails (a reader let in on queued readers, or one asleep
# while readers hold the lock), and without assertions the scene deadlocks.
build ProjectLock_before.pml -DSCENE=1
for kind in "assertion violated" "invalid end state"; do
  options=("${pan_options[@]}")
  [ "$kind" = "invalid end state" ] && options+=(-A)
  ./pan "${options[@]}" >pan.log 2>&1 || true
  if ! grep -q "^pan:1: $kind" pan.log; then
    cat pan.log
    echo "lock model: the admission before found no $kind in scene 1"
    exit 1
  fi
  echo "lock model: the admission before fails as it should: $(grep -m1 "^pan:1: $kind" pan.log |
    sed 's/^pan:1: //; s/(\(.\{60\}\).*) (at/(\1...) (at/')"
done
