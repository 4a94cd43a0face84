#!/usr/bin/env bash
# Builds the library, the example host program and the README's quick start in an optimized
# build (installing the few Debian packages they need when missing), showing the build's
# progress and any error, and runs the host in a fresh folder, where it writes its media files
# and the project's document. Arguments go to the host; ORVANTA_JOBS caps the build's parallel
# jobs.
#
#   scripts/run_example.sh            # writes build/example-run/orvanta-example.xml
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install_packages.sh g++ cmake ninja-build libboost-dev
cmake --preset example
cmake --build --preset example -j "${ORVANTA_JOBS:-$(nproc)}"

run="$root/build/example-run"
rm -rf "$run"
mkdir -p "$run"
cd "$run"
"$root/build/example/examples/orvanta_example_host" "$@"
