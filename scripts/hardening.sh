#!/usr/bin/env bash
# Hostile-input checks in one clang build (build-asan/) with AddressSanitizer, UBSan and
# libFuzzer's coverage hooks. build: the program, every test program and the fuzz targets.
# suite: the whole test suite, the window included, run with leak detection. fuzz: every fuzz
# target run briefly over its seed corpus. Any sanitizer report, crash or failed test fails the script.
# Usage: scripts/hardening.sh [build] [suite] [fuzz]   (all three, in this order, by default)
# DURNELL_BUILD_LOCK names a lock file that builds take turns on (shared build machines).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
locked() { if [[ -n ${DURNELL_BUILD_LOCK:-} ]]; then flock "$DURNELL_BUILD_LOCK" "$@"; else "$@"; fi; }
(($#)) || set -- build suite fuzz

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
asan=$root/build-asan

build() {
  # File and line in the stack traces are all the debug information the reports need.
  locked cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DDURNELL_SANITIZE=ON -DDURNELL_FUZZ=ON \
    -DDURNELL_BENCH=OFF -DDURNELL_OFFLINE_PAGE=OFF -DDURNELL_DEBUG_INFO=lines >/dev/null
  locked cmake --build "$asan" -j"$jobs"
}

suite() { (cd "$asan" && ctest --output-on-failure -j"$jobs"); }

fuzz() {
  # The targets rewrite a file at every run: memory-backed when the machine has it.
  scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for target in profile registry format file_read batch; do
    mkdir "$scratch/$target"
    # New inputs go to the scratch folder; the seeds in the tree stay as they are.
    if ! TMPDIR=$scratch "$asan/bin/fuzz_$target" -runs=20000 -max_total_time=10 -artifact_prefix="$scratch/" \
        "$scratch/$target" "$root/tests/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
      tail -n 40 "$scratch/$target.log"
      echo "hardening: fuzz_$target failed; the input is kept as $scratch/crash-*" >&2
      trap - EXIT
      exit 1
    fi
    echo "fuzz_$target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$scratch/$target.log")"
  done
  echo "hardening: no reports"
}

for step in "$@"; do
  case $step in
    build | suite | fuzz) "$step" ;;
    *) echo "hardening: no step \"$step\" (build, suite, fuzz)" >&2; exit 2 ;;
  esac
done
