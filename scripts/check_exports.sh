#!/usr/bin/env bash
# Checks that every class and struct a public header defines at namespace scope carries
# ORVANTA_EXPORT: the library hides every other symbol, so a host could not link against one
# that lacks it. Internals (detail/ folders and detail namespaces) are skipped. Exits non-zero
# and names every class missing the mark.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="${1:-$root/src/orvanta}"

missing=$(find "$src" -name '*.h' -not -path '*/detail/*' -print0 | sort -z |
  xargs -0 awk '
    FNR == 1 { inDetail = 0 }
    /^namespace detail \{/ { inDetail = 1; next }
    inDetail && /^\}/ { inDetail = 0; next }
    !inDetail && /^(class|struct) [A-Za-z_]/ && !/^(class|struct) [A-Za-z_][A-Za-z_0-9]*;/ &&
      !/ORVANTA_EXPORT/ { print FILENAME ":" FNR ": " $0 }')
if [ -n "$missing" ]; then
  echo "classes of public headers without ORVANTA_EXPORT:"
  echo "$missing"
  exit 1
fi
