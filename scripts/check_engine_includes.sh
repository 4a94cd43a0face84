#!/usr/bin/env bash
# Checks that the scheduler's engine (tests/scheduler/engine) includes only the standard library
# and its own headers: nothing of the library, of the project lock or of the scheduled primitives
# that stand for its primitives, which link the engine and not the other way round. A quoted
# include names a header of the engine's own folder, with no path; an angle include names a
# standard header, with no path. Exits non-zero and names every offending include.
# Usage: check_engine_includes.sh [ENGINE]   (default: this checkout's tests/scheduler/engine)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
engine="${1:-$root/tests/scheduler/engine}"

failed=0
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  text=${rest#*:}
  name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$text")
  if [[ "$name" == */* ]]; then
    echo "engine include: ${file#"$engine"/}:$number includes $name, outside the engine"
    failed=1
  elif [[ "$text" =~ \" ]] && [ ! -f "$engine/$name" ]; then
    echo "engine include: ${file#"$engine"/}:$number includes $name, no header of the engine"
    failed=1
  fi
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "$engine"/*.h "$engine"/*.cpp)
exit "$failed"
