#!/usr/bin/env bash
# Checks the library's public face. The library hides every symbol that does not carry
# ORVANTA_EXPORT, so a host could not link against one that lacks it.
#
# From the sources (SRC, default src/orvanta):
#   - every class and struct a public header defines at namespace scope carries ORVANTA_EXPORT
#     (internals, in detail/ folders and detail namespaces, are skipped);
#   - every explicit instantiation declaration (`extern template`) of a public header carries
#     it, unless it names a detail function;
#   - every template instance a public source makes explicitly is declared so in a header, for
#     the hosts: instantiated with that mark, it is exported whatever its arguments are.
# With --library LIB (the built shared library), also from the library itself:
#   - the type information of every public class is exported, so that a host catches the
#     library's exceptions and casts its objects by type; implicit instances of the locking
#     iterators, which every host makes for itself, excepted;
#   - the library needs no room in the static thread-local block (DF_STATIC_TLS), so that a
#     host can load it late with dlopen.
# Exits non-zero and names every fault.
# Usage: scripts/check_exports.sh [SRC] [--library LIB]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="$root/src/orvanta"
library=
while (($#)); do
  case $1 in
    --library)
      library=$2
      shift 2
      ;;
    *)
      src=$1
      shift
      ;;
  esac
done
failed=0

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
  failed=1
fi

# Explicit instantiations, keyed by their text without blanks, "extern" and the mark; those
# of a macro applied to a list of value types by the list's name and the macro's text.
instances=$(find "$src" \( -name '*.h' -o -name '*.cpp' \) -not -path '*/detail/*' -print0 |
  sort -z | xargs -0 awk '
    function key(statement, list) {
      sub(/^[ \t]+/, "", statement)
      sub(/^extern /, "", statement)
      gsub(/ORVANTA_EXPORT /, "", statement)
      gsub(/[ \t]+/, "", statement)
      return list ":" statement
    }
    # Each statement of `text`, from the file at `where`, instantiated for `list`.
    function take(text, list, where,    n, parts, i, statement, k) {
      n = split(text, parts, ";")
      for (i = 1; i < n; ++i) {
        statement = parts[i]
        if (statement !~ /^[ \t]*(extern )?template [^<]/ || statement ~ /detail::/) {
          continue
        }
        k = key(statement, list)
        if (statement ~ /^[ \t]*extern /) {
          if (header && statement !~ /ORVANTA_EXPORT/) {
            print where ": an instance declared to hosts without ORVANTA_EXPORT"
          }
          if (header) {
            declared[k] = 1
          }
        } else if (!header) {
          made[k] = where
        }
      }
    }
    FNR == 1 { header = FILENAME ~ /\.h$/; pending = ""; open = ""; delete macros }
    /\\$/ { sub(/\\$/, ""); pending = pending $0 " "; next }
    { line = pending $0; pending = "" }
    open != "" {
      open = open " " line
      if (line ~ /;/) { take(open, "", FILENAME ":" start); open = "" }
      next
    }
    line ~ /^#define ORVANTA_[A-Z_]+\(T\) / {
      name = line
      sub(/^#define /, "", name)
      sub(/\(T\).*/, "", name)
      body = line
      sub(/^#define ORVANTA_[A-Z_]+\(T\) /, "", body)
      macros[name] = body
      next
    }
    line ~ /^(extern )?template [^<]/ {
      start = FNR
      if (line ~ /;/) { take(line, "", FILENAME ":" FNR) } else { open = line }
      next
    }
    line ~ /^ORVANTA_[A-Z_]+\(ORVANTA_[A-Z_]+\)/ {
      list = line
      sub(/\(.*/, "", list)
      name = line
      sub(/^[^(]*\(/, "", name)
      sub(/\).*/, "", name)
      if (name in macros) {
        take(macros[name], list, FILENAME ":" FNR)
      }
    }
    END {
      for (k in made) {
        if (!(k in declared)) {
          print made[k] ": an instance not declared to hosts (extern template ORVANTA_EXPORT in its header)"
        }
      }
    }' | sort)
if [ -n "$instances" ]; then
  echo "template instances hosts cannot link:"
  echo "$instances"
  failed=1
fi

if [ -n "$library" ]; then
  hidden=$(nm -C "$library" | awk '$2 ~ /^[a-z]$/' | cut -d' ' -f3- |
    grep -E '^typeinfo for Orvanta::' |
    grep -vE 'Orvanta::detail::|\(anonymous namespace\)|\{lambda|\)( const)?::' |
    grep -vE '^typeinfo for Orvanta::(ConstIterator|ConstRIterator|IndexingIterator)<' |
    # Function types (clang's function sanitizer records the type of each function it checks)
    # are no classes: a "(" outside every template argument list.
    awk '{ depth = 0; function_type = 0
           for (i = 1; i <= length($0); ++i) {
             c = substr($0, i, 1)
             if (c == "<") { ++depth } else if (c == ">") { --depth }
             else if (c == "(" && depth == 0 && i > 14) { function_type = 1; break }
           }
           if (!function_type) { print } }' |
    sort -u || true)
  if [ -n "$hidden" ]; then
    echo "public classes whose type information $library hides:"
    echo "$hidden"
    failed=1
  fi
  if readelf -d "$library" | grep -q 'FLAGS.*STATIC_TLS'; then
    echo "$library needs static thread-local room (DF_STATIC_TLS): it may not load with dlopen"
    failed=1
  fi
fi

exit "$failed"
