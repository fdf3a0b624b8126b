#!/usr/bin/env bash
# The offline page (web/durnell.html, and web/site/ to serve) built and tested in headless Chromium:
# its engine against durnell-cli --batch, its controls, files, address, languages, print, phone
# width, the network, installing and accessibility. Usage: scripts/web.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
locked() { if [[ -n ${DURNELL_BUILD_LOCK:-} ]]; then flock "$DURNELL_BUILD_LOCK" "$@"; else "$@"; fi; }
for tool in emcc esbuild; do
  command -v $tool >/dev/null || { echo "web: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
# A build configured before emcc was there knows no page yet.
grep -q durnell_page "$build/build.ninja" 2>/dev/null || locked cmake "$build" >/dev/null
locked cmake --build "$build" --target durnell_page durnell-cli
page="$build/web/durnell.html"
size=$(stat -c %s "$page")
echo "web: $page is $size bytes"
# 250 KB (KiB) at most: a page for a phone on a site's slow network or a USB stick.
((size <= 256000)) || { echo "web: the page is larger than 250 KB"; exit 1; }
# Debian's Python modules (selenium) belong to Debian's Python.
/usr/bin/python3 "$root/tests/web/page_tests.py" "$build"
