#!/usr/bin/env bash
# Checks that element code leaves the structure of the XML to the writer. Tags, indentation,
# separators and closing tags are written by the element frame (XMLable::toXML) and the element
# scope (XmlElement); raw text goes through `XMLOptions::write` only in the writer itself and in
# the two places that write whole elements as assembled text for speed (parameters at their
# default, keyframes kept as plain data). Exits non-zero and names the lines when a raw
# `options.write(` appears anywhere else, or when there are more than the budget of 19 in all.
# Comments are not read.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="${1:-$root/src/orvanta}"
budget=19
allowed='^(model/(XMLOptions\.(h|cpp)|XMLable\.cpp|XmlElement\.(h|cpp)|detail/ElementText\.h)|parameters/detail/(DefaultParameterXml|KeyFrameStore)\.cpp)$'

writes=$(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v src="$src/" '
    {
      line = $0
      sub(/\/\/.*/, "", line)
      if (line ~ /(^|[^A-Za-z0-9_])options_?(\.|->)write\(/) {
        print substr(FILENAME, length(src) + 1) ":" FNR ": " $0
      }
    }')
status=0
outside=""
while IFS= read -r entry; do
  [ -n "$entry" ] || continue
  if ! grep -qE "$allowed" <<<"${entry%%:*}"; then
    echo "$entry"
    outside=1
  fi
done <<<"$writes"
if [ -n "$outside" ]; then
  echo "xml writing: the lines above write raw text; write elements through XmlElement"
  status=1
fi
count=$(grep -c . <<<"$writes" || true)
if ((count > budget)); then
  echo "$writes"
  echo "xml writing: $count raw writes, more than the budget of $budget"
  status=1
fi
exit "$status"
