#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# Warnings are errors in the test build.
"$root/scripts/build.sh" -DDURNELL_WERROR=ON
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")
"$root/scripts/web.sh" "$root/build"
"$root/scripts/lint.sh" "$root/build"
"$root/scripts/e2e.sh" "$root/build"
"$root/scripts/hardening.sh"
