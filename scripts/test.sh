#!/usr/bin/env bash
# The whole check, as CI runs it: installs what is missing, checks formatting, the include
# rule between layers and the one way of reporting a change, builds and runs every test with
# AddressSanitizer and UndefinedBehaviorSanitizer and again in a plain optimized build, runs
# the example host once in a fresh folder, proves that an installed Orvanta is found by a
# consumer project (through CMake and through pkg-config), runs every test under
# ThreadSanitizer, builds the library with clang and runs the fuzz targets of the text readers
# for a few seconds each. Exits non-zero on the first failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install_packages.sh

# ccache hits across clones in other folders only with paths taken relative to the clone.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

jobs=$(nproc)
started=$SECONDS
stage() {
  echo "== $1 (at $((SECONDS - started)) s)"
}

stage "formatting"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'examples/*.cpp' \
  'fuzz/*.h' 'fuzz/*.cpp')
if ((${#sources[@]})); then
  clang-format --dry-run --Werror "${sources[@]}"
fi

stage "layers"
scripts/check_layers.sh
# The check must catch an upward include planted in a copy of the tree.
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
cp -r src/orvanta "$planted/"
echo '#include "orvanta/media/Media.h"' >>"$planted/orvanta/foundation/Point.cpp"
if scripts/check_layers.sh "$planted/orvanta" >/dev/null; then
  echo "layer check: missed an include planted in foundation/Point.cpp"
  exit 1
fi
# A change is reported one way; the check must catch each other way planted in a fresh copy.
scripts/check_reporting.sh
for plant in \
  'void plantedEdit(Orvanta::Subject const& subject) { subject.notify(); }' \
  'void reportChanged() {}' \
  'struct PlantedHolder { Orvanta::Subject subject_; };'; do
  rm -rf "$planted/orvanta"
  cp -r src/orvanta "$planted/"
  echo "$plant" >>"$planted/orvanta/timeline/Track.cpp"
  if scripts/check_reporting.sh "$planted/orvanta" >/dev/null; then
    echo "reporting check: missed '$plant' planted in timeline/Track.cpp"
    exit 1
  fi
done

stage "exports"
scripts/check_exports.sh

stage "build and test (address, undefined)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  scripts/run_tests.sh build/ci "$jobs"

stage "exports of the built library"
scripts/check_exports.sh --library build/ci/libOrvanta.so

stage "installed package"
prefix="$root/build/ci-install"
rm -rf "$prefix" "$root/build/consumer"
cmake --install build/ci --prefix "$prefix" >/dev/null
cmake -S tests/consumer -B build/consumer -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/consumer
LD_LIBRARY_PATH="$prefix/lib" build/consumer/orvanta_consumer
# The same host built without CMake, from what pkg-config says.
pkg_flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs orvanta)
# shellcheck disable=SC2086
g++ -fsanitize=address,undefined tests/consumer/main.cpp $pkg_flags -o build/consumer/orvanta_pkgconfig_consumer
LD_LIBRARY_PATH="$prefix/lib" build/consumer/orvanta_pkgconfig_consumer

stage "build and test (plain optimized)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
scripts/run_tests.sh build/release "$jobs"

stage "example host"
example=$(mktemp -d)
(cd "$example" && "$root/build/release/examples/orvanta_example_host" project.xml)
grep -q '<Project ' "$example/project.xml"
rm -rf "$example"

stage "build and test (thread)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 scripts/run_tests.sh build/tsan "$jobs"

stage "library with clang"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"

stage "fuzzed readers (clang, address, undefined)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/run_fuzzers.sh build/fuzz "${ORVANTA_FUZZ_SECONDS:-5}"

stage "done"
