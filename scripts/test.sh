#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds the library and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, proves that an
# installed Orvanta can be found by a consumer project, and runs the threading tests
# under ThreadSanitizer. Exits non-zero on the first failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(g++ cmake ninja-build libboost-dev libgtest-dev libbenchmark-dev ccache
          clang-format libxml2-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

echo "== formatting"
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'examples/*.cpp')
if ((${#sources[@]})); then
  clang-format --dry-run --Werror "${sources[@]}"
fi

jobs=$(nproc)

echo "== build and test (address, undefined)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"

echo "== installed package"
prefix="$root/build/ci-install"
rm -rf "$prefix" "$root/build/consumer"
cmake --install build/ci --prefix "$prefix" >/dev/null
cmake -S tests/consumer -B build/consumer -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/consumer
LD_LIBRARY_PATH="$prefix/lib" build/consumer/orvanta_consumer

# Suites that exercise the project lock and notification across threads.
threaded_tests='^(model\.(ReadWriteMutex|RefCounter|RefcountPtr|Subject|NotifyDelay|UpdateCollector|SubProject|MTVector|ConstIterator|IndexingIterator)|parameters\.(ParameterImplLocking|ParameterIteratorLocking|KeyFrameMapTest\.Concurrent))'
if [ -n "$(ls src/orvanta/model/ReadWriteMutex.h 2>/dev/null)" ]; then
  echo "== threading tests (thread)"
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target orvanta_model_tests orvanta_parameters_tests
  ctest --preset tsan -j "$jobs" -R "$threaded_tests"
fi
