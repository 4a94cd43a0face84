#!/usr/bin/env bash
# Checks that every test command the README shows runs at least one test: each line of its
# ```sh blocks that runs a test program with --gtest_filter runs again, from the root of the
# tree where the README's paths start, with --gtest_list_tests added, and must list a test.
# The builds those lines name must be built. Prints each command with the number of tests it
# selects; fails on a command that selects none or fails, and on a README that shows none.
# Usage: scripts/check_readme_tests.sh [README]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readme=$(realpath "${1:-$root/README.md}")
cd "$root"

mapfile -t commands < <(awk '/^```sh$/ { shown = 1; next } /^```/ { shown = 0 }
  shown && /--gtest_filter=/' "$readme")
if ((${#commands[@]} == 0)); then
  echo "$readme shows no test command"
  exit 1
fi

failed=0
for command in "${commands[@]}"; do
  if ! listing=$(eval "$command --gtest_list_tests" 2>&1); then
    echo "$listing"
    echo "the README's test command failed: $command"
    failed=1
    continue
  fi
  # gtest lists each suite, and under it each of its selected tests indented by two spaces.
  selected=$(grep -c '^  ' <<<"$listing" || true)
  echo "$selected selected: $command"
  if ((selected == 0)); then
    echo "the README's test command runs no test: $command"
    failed=1
  fi
done
exit "$failed"
