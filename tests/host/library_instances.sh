#!/usr/bin/env bash
# Writes to OUTPUT an explicit instantiation definition of every class template
# instance that the library's sources (the .cpp files SOURCE...) instantiate explicitly, to be
# compiled inside namespace Orvanta by a host-like program: it makes that program compile
# every member the public headers define for those instances, as a host that inlines them
# does, so that linking it against the shared library shows any hidden function they call.
#
# Understood forms, as the library writes them:
#   template class Attribute<int>;
#   #define ORVANTA_INSTANTIATE_X(T) template class X<T>;       (continued lines too)
#   ORVANTA_SOME_VALUE_TYPES(ORVANTA_INSTANTIATE_X)
# Instances of function templates and of detail templates are left out: the first have no
# inline body to compile, the second are no host's business.
# Usage: library_instances.sh OUTPUT SOURCE...
set -euo pipefail

output=$1
shift
awk '
  # Continued lines (macro definitions) are read as one.
  /\\$/ { sub(/\\$/, ""); pending = pending $0 " "; next }
  {
    line = pending $0
    pending = ""
  }
  line ~ /^#define ORVANTA_[A-Z_]+\(T\) / {
    name = line
    sub(/^#define /, "", name)
    sub(/\(T\).*/, "", name)
    body = line
    sub(/^#define ORVANTA_[A-Z_]+\(T\) /, "", body)
    statements = ""
    while (match(body, /template (class|struct) [^;]*;/)) {
      statements = statements " " substr(body, RSTART, RLENGTH)
      body = substr(body, RSTART + RLENGTH)
    }
    if (statements != "") {
      macros[name] = statements
    }
    next
  }
  line ~ /^template (class|struct) [^;]*;[ \t]*$/ {
    print line
    next
  }
  line ~ /^ORVANTA_[A-Z_]+\(ORVANTA_[A-Z_]+\)[ \t]*$/ {
    list = line
    sub(/\(.*/, "", list)
    name = line
    sub(/^[^(]*\(/, "", name)
    sub(/\).*/, "", name)
    if (name in macros) {
      print "#define " name "(T)" macros[name]
      print list "(" name ")"
      print "#undef " name
    }
  }
' "$@" >"$output.new"
mv "$output.new" "$output"
