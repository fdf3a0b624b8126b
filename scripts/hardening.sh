#!/usr/bin/env bash
# Hostile-input checks. 1: the whole test suite built with AddressSanitizer and UBSan (gcc, the
# window included) and run with leak detection. 2: every fuzz target (clang, libFuzzer) run
# briefly over its seed corpus. Any sanitizer report, crash or failed test fails the script.
# DURNELL_BUILD_LOCK names a lock file that builds take turns on (shared build machines).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
locked() { if [[ -n ${DURNELL_BUILD_LOCK:-} ]]; then flock "$DURNELL_BUILD_LOCK" "$@"; else "$@"; fi; }

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

asan=$root/build-asan
locked cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DDURNELL_SANITIZE=ON -DDURNELL_BENCH=OFF >/dev/null
locked cmake --build "$asan" -j"$jobs"
(cd "$asan" && ctest --output-on-failure -j"$jobs")

fuzz=$root/build-fuzz
locked cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DDURNELL_FUZZ=ON -DDURNELL_GUI=OFF \
  -DDURNELL_BENCH=OFF >/dev/null
locked cmake --build "$fuzz" --target fuzz_targets -j"$jobs"

# The targets rewrite a file at every run: memory-backed when the machine has it.
scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in profile registry format file_read batch; do
  mkdir "$scratch/$target"
  # New inputs go to the scratch folder; the seeds in the tree stay as they are.
  if ! TMPDIR=$scratch "$fuzz/bin/fuzz_$target" -runs=20000 -max_total_time=10 -artifact_prefix="$scratch/" \
      "$scratch/$target" "$root/tests/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    tail -n 40 "$scratch/$target.log"
    echo "hardening: fuzz_$target failed; the input is kept as $scratch/crash-*" >&2
    trap - EXIT
    exit 1
  fi
  echo "fuzz_$target: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$scratch/$target.log")"
done
echo "hardening: no reports"
