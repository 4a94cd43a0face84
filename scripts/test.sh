#!/usr/bin/env bash
# The whole check, as CI runs it: installs what is missing, checks formatting, the include rule
# between layers, that the scheduler's engine includes nothing of the library, and the one way
# of reporting a change; checks the project lock's protocol with the SPIN model checker; checks
# the exports and that every source compiles on its own; builds
# and runs every test with clang's AddressSanitizer and UndefinedBehaviorSanitizer and again in
# a plain optimized GCC build, among them the lock's own code under a scheduler that explores its
# schedules, and checks that each fault of the lock's protocol kept as a patch fails those scenes;
# runs the example host and the README's quick start, each of which must print what the README
# shows, and checks that each test command the README shows runs a test; proves that an
# installed Orvanta serves a host built with CMake and one built with pkg-config, and that a host
# can add the source tree; runs the locking suites under ThreadSanitizer; and runs the fuzz
# targets of the text readers for a few seconds each.
# Exits non-zero on the first failure.
#
# Every stage configures its build with the options it relies on, so a build folder that was
# configured differently before (by hand, or by an install in the same clone) is never reused
# as it was; one whose cache was written before the compilers were installed is configured
# afresh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Each stage's start, in seconds of the run and of processor time used so far (the latter
# depends less on other work running on the machine); both count the packages' install.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
stage() {
  local cpu
  times >"$times_file"
  cpu=$(awk 'NR == 2 { split($1 " " $2, t, /[ms ]+/); print int(t[1] * 60 + t[2] + t[3] * 60 + t[4]) }' \
    "$times_file")
  echo "== $1 (at $SECONDS s, $cpu s of processor time)"
}

stage "packages"
scripts/install_packages.sh

# The compilers' memory comes in huge pages where the system hands them out on request: clang
# otherwise spends about a fifth of its time faulting in small pages, most of all in the alone
# check, whose every source sets up the precompiled header's tables anew. Sanitized tests keep
# their own allocator, and elsewhere this only asks.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# ccache hits across clones in other folders only with paths taken relative to the clone.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# ORVANTA_JOBS caps the parallel jobs on a machine shared with other work.
jobs=${ORVANTA_JOBS:-$(nproc)}

# Configures a preset's build folder. A cache written while a compiler was missing (configured
# before the packages were installed) keeps what it could not find, an executable format of
# "Unknown" or a compiler that is not there, and fails the next configure: that folder is
# configured afresh.
configure() {
  local cache="build/$1/CMakeCache.txt" compiler fresh=()
  if [ -f "$cache" ]; then
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
    if ! grep -q '^CMAKE_EXECUTABLE_FORMAT:INTERNAL=ELF$' "$cache" || [ -z "$compiler" ] ||
      ! command -v "$compiler" >/dev/null; then
      fresh=(--fresh)
    fi
  fi
  cmake --preset "$1" "${fresh[@]}" "${@:2}" >/dev/null
}

stage "formatting"
# The files of the checkout; outside one (a copy of the tree without git), every such file.
patterns=('src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'examples/*.cpp'
  'fuzz/*.h' 'fuzz/*.cpp')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}")
else
  mapfile -t sources < <(find src tests bench examples fuzz -type f \( -name '*.h' -o -name '*.cpp' \) |
    grep -v '^\(bench\|examples\)/.*\.h$' | sort)
fi
if ((${#sources[@]} == 0)); then
  echo "formatting: found no source to check"
  exit 1
fi
clang-format --dry-run --Werror "${sources[@]}"

stage "layers"
scripts/check_layers.sh
# The check must catch an upward include planted in a copy of the tree.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$times_file"' EXIT
cp -r src/orvanta "$scratch/"
echo '#include "orvanta/media/core/Media.h"' >>"$scratch/orvanta/foundation/Point.cpp"
if scripts/check_layers.sh "$scratch/orvanta" >/dev/null; then
  echo "layer check: missed an include planted in foundation/Point.cpp"
  exit 1
fi
rm -rf "$scratch/orvanta"
# And one from a lower subfolder of a layer to a higher one.
cp -r src/orvanta "$scratch/"
echo '#include "orvanta/media/kinds/Group.h"' >>"$scratch/orvanta/media/core/MediaState.cpp"
if scripts/check_layers.sh "$scratch/orvanta" >/dev/null; then
  echo "layer check: missed an include planted in media/core/MediaState.cpp"
  exit 1
fi
rm -rf "$scratch/orvanta"
# The scheduler's engine includes only the standard library and its own headers; the check must
# catch a scheduled primitive's header and a library header planted in a copy of it.
scripts/check_engine_includes.sh
for plant in '#include "../ScheduledMutex.h"' '#include "orvanta/model/ReadWriteMutex.h"'; do
  rm -rf "$scratch/engine"
  cp -r tests/scheduler/engine "$scratch/"
  echo "$plant" >>"$scratch/engine/Run.cpp"
  if scripts/check_engine_includes.sh "$scratch/engine" >/dev/null; then
    echo "engine include check: missed '$plant' planted in tests/scheduler/engine/Run.cpp"
    exit 1
  fi
done
rm -rf "$scratch/engine"
# A change is reported one way; the check must catch each other way planted in a fresh copy.
scripts/check_reporting.sh
for plant in \
  'void plantedEdit(Orvanta::Subject const& subject) { subject.notify(); }' \
  'void reportChanged() {}' \
  'struct PlantedHolder { Orvanta::Subject subject_; };'; do
  rm -rf "$scratch/orvanta"
  cp -r src/orvanta "$scratch/"
  echo "$plant" >>"$scratch/orvanta/timeline/Track.cpp"
  if scripts/check_reporting.sh "$scratch/orvanta" >/dev/null; then
    echo "reporting check: missed '$plant' planted in timeline/Track.cpp"
    exit 1
  fi
done
rm -rf "$scratch/orvanta"
# Element code writes through the typed writer (write, writeAttribute, writeValue): only the
# writer itself touches its stream.
if grep -rn 'outStream()' src/orvanta --include='*.h' --include='*.cpp' |
  grep -v '^src/orvanta/model/\(XMLOptions\.\(h\|cpp\)\|XMLable\.h\):'; then
  echo "xml writing: the lines above stream through outStream(); write through the typed writer"
  exit 1
fi
# Element code writes its structure through the element scope; the check must catch a raw write
# planted outside the writer, and one planted inside it that goes over the budget.
scripts/check_xml_writes.sh
for planted in timeline/Track.cpp model/XMLable.cpp; do
  rm -rf "$scratch/orvanta"
  cp -r src/orvanta "$scratch/"
  echo 'void plantedWrite(Orvanta::XMLOptions& options) { options.write("<Planted/>\n"); }' \
    >>"$scratch/orvanta/$planted"
  if scripts/check_xml_writes.sh "$scratch/orvanta" >/dev/null; then
    echo "xml writing check: missed a raw write planted in $planted"
    exit 1
  fi
done
rm -rf "$scratch/orvanta"

stage "the lock's protocol (spin model)"
scripts/check_lock_model.sh

stage "exports"
scripts/check_exports.sh
# The forward-declaration header must name every public class: one taken out of it in a copy of
# the tree must fail the check.
rm -rf "$scratch/orvanta"
cp -r src/orvanta "$scratch/"
sed -i '/^class TextBox;$/d' "$scratch/orvanta/OrvantaFwd.h"
if scripts/check_exports.sh "$scratch/orvanta" >/dev/null; then
  echo "forward declarations check: missed TextBox taken out of OrvantaFwd.h"
  exit 1
fi
rm -rf "$scratch/orvanta"

stage "each source alone (clang, syntax only)"
# The sources are checked after a precompiled standard library, which holds every standard
# header: a standard header a file uses without including is looked for here instead, and the
# check must catch one planted in a copy of the tree.
scripts/check_std_includes.sh
mkdir -p "$scratch/std/src/orvanta"
printf '%s\n' '#include <string>' 'std::string plantedMoved(std::string text) { return std::move(text); }' \
  >"$scratch/std/src/orvanta/PlantedMove.cpp"
if scripts/check_std_includes.sh "$scratch/std" >/dev/null; then
  echo "standard include check: missed std::move used without <utility>"
  exit 1
fi
rm -rf "$scratch/std"
# Clang's thread-safety analysis refuses a handler primitive, or a change of the history, called
# outside a command: each planted call where the project's writer is not held must fail to
# compile, for want of the writer, and the same call where it is held must compile. The history's
# undo limit takes the write lock itself: a call without the writer compiles.
planted_writer() {
  printf '%s\n' '#include "orvanta/history/Command.h"' '#include "orvanta/history/CommandHistory.h"' \
    '#include "orvanta/model/ProjectWriter.h"' \
    '#include "orvanta/project/EdgeModCommandHandler.h"' '#include "orvanta/project/InternalProject.h"' \
    "$1" >"$scratch/PlantedWriter.cpp"
  clang++ -std=c++20 -fsyntax-only -Wall -Wextra -Wthread-safety -Werror -Isrc \
    "$scratch/PlantedWriter.cpp" >"$scratch/planted-writer.log" 2>&1
}
for plant in \
  'void plantedEdit(Orvanta::CommandHandler& handler) { handler.newVisualTrack(-1); }' \
  'void plantedEdit(Orvanta::InternalProject& project) { project.newVisualTrack(-1); }' \
  'void plantedUndo(Orvanta::Command& command, Orvanta::CommandHandler* handler) { command.unexecute(handler); }' \
  'void plantedEdge(Orvanta::EdgeModCommandHandler& edges) { edges.setLeftEdgeModificationLength("fade", nullptr, 1); }' \
  'void plantedMerge(Orvanta::CommandHistory& history) { history.combineLastCommands(); }'; do
  if planted_writer "$plant" || ! grep -q "requires holding project writer" "$scratch/planted-writer.log"; then
    cat "$scratch/planted-writer.log"
    echo "thread-safety check: '$plant' compiled, or failed for another reason"
    exit 1
  fi
done
for plant in \
  'void plantedEdit(Orvanta::CommandHandler& handler) ORVANTA_UNDER_WRITE_LOCK { handler.newVisualTrack(-1); }' \
  'void plantedEdge(Orvanta::EdgeModCommandHandler& edges) ORVANTA_UNDER_WRITE_LOCK { edges.setLeftEdgeModificationLength("fade", nullptr, 1); }' \
  'void plantedEdit(Orvanta::InternalProject& project) { Orvanta::ProjectWriter::Lock const writing(*project.mutex()); project.newVisualTrack(-1); }' \
  'void plantedMerge(Orvanta::InternalProject& project) { Orvanta::ProjectWriter::Lock const writing(*project.mutex()); project.commandHistory()->combineLastCommands(); }' \
  'void plantedLimit(Orvanta::CommandHistory& history) { history.setUndoLimit(0); }'; do
  if ! planted_writer "$plant"; then
    cat "$scratch/planted-writer.log"
    echo "thread-safety check: '$plant' did not compile (the writer is held, or the call takes the lock itself)"
    exit 1
  fi
done
rm -f "$scratch/PlantedWriter.cpp" "$scratch/planted-writer.log"
configure alone
cmake --build --preset alone -j "$jobs"
# The check must catch a source that compiles only after a neighbour of its batch. In a copy of
# the tree, a planted library source and a planted test file each use a function that only the
# planted file before them defines, as a batch would put them together: checked alone, each
# second file must fail (in every target that compiles it), and no first file.
copy="$scratch/alone"
mkdir -p "$copy"
tar -c --exclude=./build --exclude=./.git . | tar -x -C "$copy"
echo 'namespace Orvanta { int plantedAnswer() { return 42; } }' \
  >"$copy/src/orvanta/foundation/PlantedFirst.cpp"
echo 'namespace Orvanta { int plantedTwice() { return 2 * plantedAnswer(); } }' \
  >"$copy/src/orvanta/foundation/PlantedSecond.cpp"
printf '%s\n' '#include <gtest/gtest.h>' 'namespace { int plantedAnswer() { return 42; } }' \
  'TEST(PlantedFirst, Answers) { EXPECT_EQ(plantedAnswer(), 42); }' \
  >"$copy/tests/foundation/PlantedFirst_test.cpp"
printf '%s\n' '#include <gtest/gtest.h>' \
  'TEST(PlantedSecond, UsesTheAnswer) { EXPECT_EQ(plantedAnswer(), 42); }' \
  >"$copy/tests/foundation/PlantedSecond_test.cpp"
(cd "$copy" && cmake --preset alone >/dev/null)
mapfile -t planted < <(ninja -C "$copy/build/alone" -t targets all |
  sed -nE 's/^([^:]*Planted(First|Second)(_test)?\.cpp\.o):.*/\1/p')
ninja -C "$copy/build/alone" -k 0 "${planted[@]}" >"$copy/planted.log" 2>&1 || true
expected=$(printf '%s\n' "${planted[@]}" | grep PlantedSecond | sort)
failed=$(sed -nE 's/^FAILED: ([^ ]*) *$/\1/p' "$copy/planted.log" | sort)
if [ "$failed" != "$expected" ] || ! grep -q 'OrvantaObjects.*PlantedSecond\.cpp' <<<"$failed" ||
  ! grep -q 'PlantedSecond_test\.cpp' <<<"$failed"; then
  cat "$copy/planted.log"
  echo "alone check: missed a planted source that compiles only after its neighbour"
  exit 1
fi
rm -rf "$copy"

stage "build and test (clang, address, undefined)"
configure ci -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_EXAMPLES=OFF -DORVANTA_BUILD_BENCH=OFF \
  -DORVANTA_BUILD_FUZZ=OFF
cmake --build --preset ci -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  scripts/run_tests.sh build/ci "$jobs"

# The benchmarks are built here, not run: their goals are measured on a quiet machine.
stage "build and test (GCC, plain optimized)"
configure release -DORVANTA_BUILD_TESTS=ON -DORVANTA_BUILD_EXAMPLES=ON \
  -DORVANTA_BUILD_BENCH=ON -DORVANTA_BUILD_FUZZ=OFF
cmake --build --preset release -j "$jobs"
scripts/run_tests.sh build/release "$jobs"

stage "the lock's protocol faults (scheduled scenes)"
# Each fault of the lock's protocol kept as a patch must fail the scheduled scenes that name it.
scripts/check_lock_mutants.sh

stage "exports of the built libraries"
scripts/check_exports.sh --library build/ci/libOrvanta.so
scripts/check_exports.sh --library build/release/libOrvanta.so
# The check must catch, in a library built as this one is, a public class whose base it hides
# and a function it hides that public inline code calls.
mkdir -p "$scratch/planted/orvanta"
cat >"$scratch/planted/orvanta/Planted.h" <<'EOF'
#include "orvanta/foundation/Export.h"
namespace Orvanta {
namespace detail {
class PlantedBase { public: virtual ~PlantedBase(); };
int plantedHelper();
}
class ORVANTA_EXPORT PlantedAdder : public detail::PlantedBase { public: ~PlantedAdder() override; };
class ORVANTA_EXPORT PlantedReader { public: int read() const { return detail::plantedHelper(); } };
}
EOF
cat >"$scratch/planted/Planted.cpp" <<'EOF'
#include "orvanta/Planted.h"
Orvanta::detail::PlantedBase::~PlantedBase() = default;
Orvanta::PlantedAdder::~PlantedAdder() = default;
int Orvanta::detail::plantedHelper() { return 1; }
EOF
g++ -std=c++20 -shared -fPIC -fvisibility=hidden -fvisibility-inlines-hidden -Isrc \
  -I"$scratch/planted" "$scratch/planted/Planted.cpp" -o "$scratch/libPlanted.so"
planted=$(scripts/check_exports.sh "$scratch/planted/orvanta" --library "$scratch/libPlanted.so" ||
  true)
if ! grep -q 'PlantedAdder derives from Orvanta::detail::PlantedBase' <<<"$planted" ||
  ! grep -q 'Orvanta::detail::plantedHelper()' <<<"$planted"; then
  echo "exports check: missed a hidden base or inline callee planted in a library: $planted"
  exit 1
fi

stage "the README's examples: quick start, example host, test commands"
(cd "$scratch" && "$root/build/release/examples/orvanta_example_host" project.xml)
grep -q '<Project ' "$scratch/project.xml"
cmake -DPROGRAM="$root/build/release/examples/orvanta_quick_start" \
  -DEXPECTED="$root/build/release/examples/quick_start.txt" -DFOLDER="$scratch/quick-start" \
  -P cmake/CheckQuickStart.cmake
cmake -DPROGRAM="$root/build/release/examples/orvanta_example_host" \
  -DEXPECTED="$root/build/release/examples/example_host.txt" -DFOLDER="$scratch/example-host" \
  "-DWHAT=the example host" -P cmake/CheckQuickStart.cmake
# Every test command the README shows runs a test; the check must catch a planted one that
# selects none.
scripts/check_readme_tests.sh
cp README.md "$scratch/README.md"
printf '```sh\n%s\n```\n' "build/release/tests/orvanta_commands_tests --gtest_filter='Planted*'" \
  >>"$scratch/README.md"
if scripts/check_readme_tests.sh "$scratch/README.md" >/dev/null; then
  echo "README test commands: missed a planted command that runs no test"
  exit 1
fi

stage "installed package"
prefix="$root/build/release-install"
rm -rf "$prefix" "$root/build/consumer" "$root/build/subdirectory-host"
cmake --install build/release --prefix "$prefix" >/dev/null
# Nothing the library is compiled with (warnings, -Werror, sanitizers) reaches its users.
if grep -rnE -- '-W[^l]|-Wl[^,]|-fsanitize' "$prefix/lib/cmake/Orvanta" "$prefix/lib/pkgconfig"; then
  echo "the installed package passes compile flags on to its users"
  exit 1
fi
# A host built with CMake, and the same host built from what pkg-config says, with the
# warnings a careful host turns on (the installed headers draw none); both start without
# LD_LIBRARY_PATH.
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/consumer
build/consumer/orvanta_consumer
pkg_flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs orvanta)
# Both name the installed folders once each, as they are.
if [[ "$pkg_flags" == *"/../"* ]] ||
  grep 'INTERFACE_INCLUDE_DIRECTORIES' "$prefix/lib/cmake/Orvanta/OrvantaTargets.cmake" | grep -q ';'; then
  echo "the installed package names a folder twice or through another: $pkg_flags"
  exit 1
fi
# shellcheck disable=SC2086
g++ -Wall -Wextra -Wpedantic -Werror tests/consumer/main.cpp $pkg_flags \
  -o build/consumer/orvanta_pkgconfig_consumer
build/consumer/orvanta_pkgconfig_consumer
# A host that adds the source tree gets the library without tests or examples, and is built
# and run like the others.
cmake -S tests/consumer/subdirectory -B build/subdirectory-host -G Ninja >/dev/null
cmake --build build/subdirectory-host -j "$jobs"
build/subdirectory-host/orvanta_subdirectory_host
# The preset the README installs with configures.
configure install

stage "build and test (GCC, thread)"
configure tsan -DORVANTA_BUILD_TESTS=ON -DORVANTA_LOCKING_TESTS_ONLY=ON \
  -DORVANTA_BUILD_EXAMPLES=OFF -DORVANTA_BUILD_BENCH=OFF -DORVANTA_BUILD_FUZZ=OFF
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 scripts/run_tests.sh build/tsan "$jobs"
# The same suites where the kernel refuses the process-wide fence, as a sandbox may: readers
# then count themselves with read-modify-writes.
TSAN_OPTIONS=halt_on_error=1 scripts/run_tests.sh build/tsan "$jobs" \
  build/tsan/tests/host/orvanta_without_membarrier

stage "fuzzed readers (clang, address, undefined)"
configure fuzz -DORVANTA_BUILD_FUZZ=ON -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_EXAMPLES=OFF \
  -DORVANTA_BUILD_BENCH=OFF
cmake --build --preset fuzz -j "$jobs"
scripts/run_fuzzers.sh build/fuzz "${ORVANTA_FUZZ_SECONDS:-5}" "$jobs"

stage "done"
