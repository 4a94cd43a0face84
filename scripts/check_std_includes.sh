#!/usr/bin/env bash
# Every name of the standard library a file uses comes from a standard header that the file
# includes, itself or through the project's own headers it includes: the check that a file
# compiles on its own (scripts/test.sh) runs after a precompiled standard library, which would
# hide such a missing include. Only the names below are looked for (what the code uses); a
# header that brings a name only through another standard header does not count, since which
# headers include which differs between standard libraries.
# Usage: check_std_includes.sh [TREE]   (default: this checkout; TREE holds src/, tests/, ...)
# Prints each file and name that lack their include and exits non-zero if there is one.
set -euo pipefail

tree=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$tree"

# Each line: the headers that declare the names, then the names (as after std::).
table='
algorithm: all_of any_of binary_search clamp copy count count_if fill find find_if lower_bound max min none_of remove reverse shuffle sort stable_partition stable_sort upper_bound
any: any any_cast bad_any_cast
array: array
atomic: atomic atomic_flag memory_order_acq_rel memory_order_acquire memory_order_relaxed memory_order_release memory_order_seq_cst
bit: bit_cast bit_width countr_zero
charconv: chars_format from_chars to_chars
chrono: chrono
cmath: abs atan2 ceil cos fabs floor fmod fpclassify isfinite isnan ldexp modf nan signbit sin sqrt tan trunc
concepts: constructible_from convertible_to derived_from floating_point same_as
condition_variable: condition_variable
cstddef|cstdio|cstdlib|cstring|ctime|cwchar: size_t
cstddef: byte max_align_t nullptr_t ptrdiff_t
cstdint: int32_t int64_t uint32_t uint64_t uint8_t uintptr_t
cstdio: fprintf snprintf
cstdlib: abort aligned_alloc exit free getenv malloc strtoull
cstring: memcpy memmove memset strcmp strerror
deque: deque
exception: current_exception exception exception_ptr make_exception_ptr rethrow_exception uncaught_exceptions
filesystem: filesystem
fstream: ifstream ofstream
functional: bad_function_call divides function greater invoke less minus multiplies plus
iomanip: setfill setprecision setw
ios|iostream|istream|ostream|sstream|fstream|iosfwd: streamsize
ios|iostream|istream|ostream|sstream|fstream: boolalpha fixed hex ios ios_base left right scientific showbase showpoint showpos uppercase
iostream: cerr cout
istream|iostream|sstream|fstream|iosfwd: istream
istream|iostream|sstream|fstream: ws
iterator: bidirectional_iterator_tag forward_iterator forward_iterator_tag input_iterator_tag istreambuf_iterator iterator_traits make_move_iterator next prev reverse_iterator
latch: latch
limits: numeric_limits
list: list
locale: locale numpunct
map: map
memory: addressof allocator bad_weak_ptr const_pointer_cast construct_at destroy_at destroy_n dynamic_pointer_cast enable_shared_from_this make_shared make_unique owner_less shared_ptr static_pointer_cast unique_ptr weak_ptr
mutex: adopt_lock defer_lock defer_lock_t lock_guard mutex recursive_mutex unique_lock
new: align_val_t bad_alloc launder nothrow nothrow_t
numbers: numbers
optional: nullopt optional
ostream|iostream|sstream|fstream|iosfwd: ostream
ostream|iostream|sstream|fstream: endl
random: mt19937 mt19937_64 uniform_int_distribution
regex: regex regex_error regex_match
set: set
shared_mutex: shared_lock shared_mutex
source_location: source_location
span: span
sstream: istringstream ostringstream
stdexcept: domain_error logic_error out_of_range runtime_error
streambuf|iosfwd: streambuf
string: getline string to_string
string_view: string_view
system_error: errc error_code system_error
thread: jthread this_thread thread
tuple: apply forward_as_tuple make_tuple tuple
type_traits: add_pointer_t conditional_t declval false_type is_arithmetic_v is_const_v is_constructible_v is_convertible_v is_default_constructible_v is_floating_point_v is_invocable_r_v is_nothrow_default_constructible_v is_nothrow_move_assignable_v is_nothrow_move_constructible_v is_pointer is_polymorphic_v is_reference_v is_same_v is_trivially_copyable_v is_trivially_destructible_v is_void_v remove_const_t remove_cv_t remove_cvref_t remove_pointer_t remove_reference_t true_type type_identity_t
typeindex: type_index
typeinfo: type_info
unordered_map: unordered_map
unordered_set: unordered_set
utility: as_const exchange forward in_place make_pair move pair
'

mapfile -t files < <(find src tests bench examples fuzz \( -name '*.h' -o -name '*.cpp' \) -type f \
  2>/dev/null | sort)

awk -v table="$table" '
  function resolve(file, name,   dir) {
    if (name ~ /^orvanta\//) return "src/" name
    if (name ~ /^support\//) return "tests/" name
    dir = file; sub(/[^\/]*$/, "", dir)
    return dir name
  }
  # The standard headers a file reaches: its own and those of the project headers it includes.
  function reach(file,   count, parts, i, result, more, headers, j) {
    if (file in reached) return reached[file]
    reached[file] = stdincs[file] " "
    result = stdincs[file] " "
    count = split(quoted[file], parts, " ")
    for (i = 1; i <= count; i++) {
      more = split(reach(parts[i]), headers, " ")
      for (j = 1; j <= more; j++)
        if (!index(result, " " headers[j] " ")) result = result headers[j] " "
    }
    reached[file] = result
    return result
  }
  BEGIN {
    lines = split(table, rows, "\n")
    for (r = 1; r <= lines; r++) {
      if (rows[r] !~ /:/) continue
      owners = rows[r]; sub(/:.*/, "", owners)
      names = rows[r]; sub(/^[^:]*: */, "", names)
      n = split(names, list, " ")
      for (i = 1; i <= n; i++) declaredBy[list[i]] = owners
    }
  }
  FNR == 1 { files[++fileCount] = FILENAME }
  /^[ \t]*#[ \t]*include[ \t]*</ {
    name = $0; sub(/^[^<]*</, "", name); sub(/>.*/, "", name)
    if (name ~ /^orvanta\//) quoted[FILENAME] = quoted[FILENAME] " " resolve(FILENAME, name)
    else stdincs[FILENAME] = stdincs[FILENAME] " <" name ">"
    next
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    quoted[FILENAME] = quoted[FILENAME] " " resolve(FILENAME, name)
    next
  }
  {
    line = $0
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    sub(/\/\/.*/, "", line)
    while (match(line, /std::[a-z_0-9]+/)) {
      used = substr(line, RSTART + 5, RLENGTH - 5)
      if (used in declaredBy) uses[FILENAME, used] = FNR
      line = substr(line, RSTART + RLENGTH)
    }
  }
  END {
    for (key in uses) {
      split(key, parts, SUBSEP)
      file = parts[1]; used = parts[2]
      have = reach(file)
      count = split(declaredBy[used], headers, "|")
      found = 0
      for (i = 1; i <= count; i++) if (index(have, " <" headers[i] "> ")) found = 1
      if (!found) {
        printf "%s:%d: std::%s needs <%s>\n", file, uses[key], used, declaredBy[used]
        missing++
      }
    }
    exit missing > 0
  }
' "${files[@]}" | sort
