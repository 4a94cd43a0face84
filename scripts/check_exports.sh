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
#     the hosts: instantiated with that mark, it is exported whatever its arguments are;
#   - every class, class template, enumeration and alias a public header defines at namespace
#     scope is declared in orvanta/OrvantaFwd.h (or, for an enumeration, included there whole);
#     alias templates and the specialisations of a template are not declared there.
# With --library LIB (the built shared library), also from the library itself:
#   - the type information of every public class is exported, so that a host catches the
#     library's exceptions and casts its objects by type; implicit instances of the locking
#     iterators, which every host makes for itself, excepted;
#   - every public class whose type information it exports exports that of each base that is
#     no template instance (a host makes a template's instances itself): a host that destroys,
#     makes or derives from the class needs the base's destructor and type information;
#   - every function that inline code of a public header calls is exported: the public headers
#     compiled with their inline functions kept (GCC's -fkeep-inline-functions) need no symbol
#     of the library that it hides;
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

# Every public name in the forward-declaration header: a class or template by a declaration, an
# alias by its own line, an enumeration by a declaration or by its definition in a header that it
# includes.
fwd="$src/OrvantaFwd.h"
if [ -f "$fwd" ]; then
  included=$(sed -n 's|^#include "orvanta/\(.*\)"$|'"$src"'/\1|p' "$fwd")
  undeclared=$(find "$src" -name '*.h' -not -path '*/detail/*' -not -name 'Orvanta.h' \
    -not -name 'OrvantaFwd.h' -print0 | sort -z |
    xargs -0 awk -v fwd="$fwd" -v included="$included" '
      BEGIN {
        while ((getline line < fwd) > 0) {
          if (match(line, /^(class|struct) [A-Za-z_][A-Za-z_0-9]*;/)) {
            split(line, words, /[ ;]/)
            declared[words[2]] = 1
          } else if (match(line, /^using [A-Za-z_][A-Za-z_0-9]* =/)) {
            split(line, words, " ")
            declared[words[2]] = 1
          } else if (match(line, /^enum class [A-Za-z_][A-Za-z_0-9]*/)) {
            split(line, words, /[ ;:]/)
            declared[words[3]] = 1
          }
        }
        n = split(included, files, "\n")
        for (i = 1; i <= n; ++i) {
          whole[files[i]] = 1
        }
      }
      FNR == 1 { inDetail = 0; previous = "" }
      /^namespace detail \{/ || /^namespace boost/ { inDetail = 1; next }
      inDetail && /^\}/ { inDetail = 0; next }
      {
        name = ""
        if (!inDetail && /^(class|struct) / && !/;$/) {
          line = $0
          sub(/^(class|struct) (ORVANTA_EXPORT )?/, "", line)
          # Attributes such as ORVANTA_CAPABILITY("…") stand before the name too.
          while (match(line, /^ORVANTA_[A-Z_]+(\([^)]*\))? /)) line = substr(line, RLENGTH + 1)
          if (line !~ /^[A-Za-z_][A-Za-z_0-9]*</) {
            sub(/[^A-Za-z_0-9].*$/, "", line)
            name = line
          }
        } else if (!inDetail && /^enum class / && !(FILENAME in whole)) {
          line = $0
          sub(/^enum class (ORVANTA_EXPORT )?/, "", line)
          sub(/[^A-Za-z_0-9].*$/, "", line)
          name = line
        } else if (!inDetail && /^using [A-Za-z_][A-Za-z_0-9]* =/ && previous !~ /^template/) {
          split($0, words, " ")
          name = words[2]
        }
        if (name != "" && !(name in declared)) {
          print FILENAME ":" FNR ": " name
        }
        previous = $0
      }')
  if [ -n "$undeclared" ]; then
    echo "public names that orvanta/OrvantaFwd.h does not declare:"
    echo "$undeclared"
    failed=1
  fi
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
    # A header declares the instances of a list as ORVANTA_EXTERN_INSTANCES(LIST, MACRO).
    line ~ /^ORVANTA_EXTERN_INSTANCES\(ORVANTA_[A-Z_]+, ORVANTA_[A-Z_]+\)/ {
      list = line
      sub(/^[^(]*\(/, "", list)
      sub(/,.*/, "", list)
      name = line
      sub(/^[^,]*, /, "", name)
      sub(/\).*/, "", name)
      if (name in macros) {
        take(macros[name], list, FILENAME ":" FNR)
      }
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
  # A class's type information holds its base's at offset 16 (one base) or at 24 + 16 k (several);
  # a hidden base's is linked in place, as a relative relocation to its address.
  bases=$({
    nm --defined-only -S "$library" | awk '$4 ~ /^_ZTI/ { print "T", $1, $2, $3, $4 }'
    readelf -rW "$library" | awk '$3 == "R_X86_64_RELATIVE" { print "R", $1, $4 }'
  } | awk '
    function decimal(hex,    i, value) {
      hex = tolower(hex)
      value = 0
      for (i = 1; i <= length(hex); ++i) {
        value = value * 16 + index("0123456789abcdef", substr(hex, i, 1)) - 1
      }
      return sprintf("%.0f", value)
    }
    $1 == "T" {
      address = decimal($2)
      size = decimal($3)
      if ($4 ~ /^[a-z]$/) {
        hidden[address] = $5
      } else if ($5 ~ /7Orvanta/ && $5 !~ /6detail/) {
        if (size == 24) {
          slot[sprintf("%.0f", address + 16)] = $5
        } else {
          for (k = 24; k < size; k += 16) {
            slot[sprintf("%.0f", address + k)] = $5
          }
        }
      }
      next
    }
    { target[decimal($2)] = decimal($3) }
    END {
      for (at in target) {
        if ((at in slot) && (target[at] in hidden)) {
          print slot[at] "\t" hidden[target[at]]
        }
      }
    }' | c++filt | awk -F '\t' '$2 !~ /</ { print $1 " derives from " $2 }' |
    sed 's/typeinfo for //g' | sort -u)
  if [ -n "$bases" ]; then
    echo "public classes whose base $library hides:"
    echo "$bases"
    failed=1
  fi

  # Every public header in one unit, every inline function kept; what it needs of the library.
  probe=$(mktemp -d)
  find "$src" -name '*.h' -not -path '*/detail/*' | sort |
    sed "s|^$(dirname "$src")/|#include \"|; s|\$|\"|" >"$probe/headers.cpp"
  g++ -std=c++20 -fkeep-inline-functions -fvisibility=hidden -fvisibility-inlines-hidden \
    -I"$(dirname "$src")" -I"$root/src" -c "$probe/headers.cpp" -o "$probe/headers.o"
  nm -D --defined-only "$library" | awk '{ print $3 }' | sort -u >"$probe/exported"
  callees=$(nm -u "$probe/headers.o" | awk '$2 ~ /7Orvanta/ { print $2 }' | sort -u |
    comm -23 - "$probe/exported" | c++filt)
  rm -rf "$probe"
  if [ -n "$callees" ]; then
    echo "functions that inline code of public headers calls and $library hides:"
    echo "$callees"
    failed=1
  fi

  if readelf -d "$library" | grep -q 'FLAGS.*STATIC_TLS'; then
    echo "$library needs static thread-local room (DF_STATIC_TLS): it may not load with dlopen"
    failed=1
  fi
fi

exit "$failed"
