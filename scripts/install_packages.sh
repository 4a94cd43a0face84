#!/usr/bin/env bash
# Installs the Debian packages that are missing: the ones named as arguments, or with none
# every package the whole check (scripts/test.sh) needs. Uses sudo when not run as root. While
# another apt or dpkg holds the package lock, waits for it (up to ten minutes).
set -euo pipefail

packages=("$@")
if ((${#packages[@]} == 0)); then
  packages=(g++ clang cmake ninja-build libboost-dev libgtest-dev libbenchmark-dev ccache
            clang-format libxml2-dev pkg-config libclang-rt-dev lld spin)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  lock_wait=(-o DPkg::Lock::Timeout=600)
  # dpkg tells of every package it unpacks and sets up whatever apt's -qq says: its lines are
  # kept in a log, shown only when the installation fails.
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  failed() {
    cat "$log"
    echo "== installing failed"
    exit 1
  }
  # Updating the package lists does not wait for another apt that holds them: it is tried again
  # every few seconds while the lists are locked, up to ten minutes.
  for ((waited = 0; ; waited += 5)); do
    if $sudo apt-get "${lock_wait[@]}" update -qq >"$log" 2>&1; then
      break
    fi
    if ! grep -q 'Could not get lock' "$log" || ((waited >= 600)); then
      failed
    fi
    sleep 5
  done
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" install -y -qq \
    "${missing[@]}" >"$log" 2>&1 || failed
fi
