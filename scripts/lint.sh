#!/usr/bin/env bash
# Layout and lint: clang-format must leave every tracked C++ file as it is, and clang-tidy (the
# checks of .clang-tidy) must find nothing in the program's own sources (scripts/lint_tidy.py).
# Uses the compile database of the build folder given (default build/), which must have been built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "clang-format: the tree is formatted"
/usr/bin/python3 "$root/scripts/lint_tidy.py" "$build" "$(nproc)"
