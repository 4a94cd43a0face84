#!/usr/bin/env bash
# Mutation campaign on the project lock's own code (scripts/lock_mutants.py makes the mutants and
# judges them): every statement that touches shared state deleted, two neighbouring statements
# swapped, each memory order made weaker, each comparison and loop bound off by one, and further
# operators (`--list` shows every mutant and its operator; the script's head describes them).
# Each mutant whose release machine code is the original's is equivalent; every other one must
# fail a scheduled scene (tests/scheduler/), the quickest first, or else the library's locking
# tests.
# Keeps each verdict in the work folder, so that a campaign stopped goes on where it stopped, and
# writes the table tests/scheduler/mutants/campaign.md. Runs outside CI. Options:
#   --jobs N        mutants tried at once (default 1), each in a scratch copy of its own
#   --cores LIST    processors the scenes run on, two per job in turn (default 6,7)
#   --build-jobs N  parallel compilations of each job's builds (default 2)
#   --work DIR      the work folder (default /tmp/orvanta-lock-mutants); remove it when done
#   --only REGEX    only the mutants whose "name path:line operator" matches
#   --operators L   only the mutants of these operators, by commas (e.g. notify,negate)
#   --minutes M     starts no mutant after M minutes; the table says which were not run
#   --scenes-only   does not build or run the locking tests for mutants the scenes miss
#   --list          prints the mutants and stops
#   --table FILE    where the table goes
#   --table-only    writes the table from the verdicts kept, and the table's earlier verdicts of
#                   mutants it keeps none for
# Needs what a build of the tests needs, python3, objdump and objcopy.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for tool in python3 objdump objcopy cmake ninja taskset; do
  if ! command -v "$tool" >/dev/null; then
    echo "lock mutants: $tool is missing"
    exit 1
  fi
done
exec python3 "$root/scripts/lock_mutants.py" --root "$root" "$@"
