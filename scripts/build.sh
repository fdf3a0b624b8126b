#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to cmake's configure step.
# DURNELL_BUILD_LOCK names a lock file that builds take turns on (shared build machines).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
locked() { if [[ -n ${DURNELL_BUILD_LOCK:-} ]]; then flock "$DURNELL_BUILD_LOCK" "$@"; else "$@"; fi; }
locked cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
locked cmake --build "$build" -j"$(nproc)"
