#!/usr/bin/env bash
# Layout and lint: clang-format must leave every tracked C++ file as it is, and clang-tidy (the
# checks of .clang-tidy) must find nothing in the program's own sources. Uses the compile database
# of the build folder given (default build/), which must have been built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "clang-format: the tree is formatted"
layers='engine|platform|app|grid|ui|cli|setup|report|web'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j"$(nproc)" -quiet "^$root/($layers)/.*\.cpp$" >"$log" 2>&1 ||
    grep -qE '(warning|error): ' "$log"; then
  grep -E -A3 '(warning|error): ' "$log" | head -80
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: no findings in $(grep -c '^clang-tidy' "$log") files"
