#!/usr/bin/env bash
# End-to-end checks on a real X server (Xvfb): the GUI test programs on Qt's xcb platform, the
# installed program started, measured and closed with xdotool, double size with QT_SCALE_FACTOR=2,
# and (as root) the Debian package installed, run and removed.
# Usage: scripts/e2e.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== GUI tests on xcb under Xvfb"
for t in grid_tests grid_edit_tests ui_tests; do
  [ -x "$build/bin/$t" ] || continue
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/$t" --gtest_brief=1 </dev/null
done

echo "== installed program under Xvfb"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
# Starts the program on display $1 from another folder, waits for its window, checks its client
# size against $2x$3, clicks Close (at 418,467 in client pixels, times the scale) and wants exit 0.
smoke() {
  local display=$1 width=$2 height=$3 scale=$4 program=$5
  (cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" </dev/null >/dev/null 2>>"$work/program.log") &
  local pid=$! wid=""
  for _ in $(seq 100); do
    wid=$(DISPLAY=$display xdotool search --onlyvisible --name 'Durnell' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window appeared"; cat "$work/program.log"; kill $pid 2>/dev/null; return 1; }
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
  if [ "$WIDTH" != "$width" ] || [ "$HEIGHT" != "$height" ]; then
    echo "window is ${WIDTH}x${HEIGHT}, expected ${width}x${height}"; kill $pid; return 1
  fi
  sleep 0.3
  DISPLAY=$display xdotool mousemove --window "$wid" $((418 * scale)) $((467 * scale)) click 1
  local status=0
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "Close did not end the program"; kill $pid; return 1; fi
  wait $pid || status=$?
  [ "$status" -eq 0 ] || { echo "exit code $status"; return 1; }
  echo "window ${WIDTH}x${HEIGHT} at scale $scale closed with exit code 0"
}
Xvfb :87 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do DISPLAY=:87 xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
smoke :87 480 545 1 "$work/prefix/bin/durnell"
smoke :87 960 1090 2 "$work/prefix/bin/durnell"
(cd "$work" && "$work/prefix/bin/durnell-cli" --model 960H --capacity 500 | grep -qx "9 days 3 hours")
echo "installed durnell-cli answers from another folder"

if [ "$(id -u)" -eq 0 ] && command -v dpkg >/dev/null; then
  echo "== Debian package"
  (cd "$build" && cpack -G DEB >/dev/null)
  deb=$(ls "$build"/durnell_*.deb | head -1)
  if dpkg -s durnell >/dev/null 2>&1; then echo "durnell is installed already; package check skipped"; else
    dpkg -i "$deb" >/dev/null
    smoke :87 480 545 1 /usr/bin/durnell
    /usr/bin/durnell-cli --model NVR --channels 16 --disks 4 --capacity 3000 | grep -qx "15 days 22 hours"
    dpkg -r durnell >/dev/null
    [ ! -e /usr/bin/durnell ] && [ ! -e /usr/lib/durnell ] || { echo "package left files behind"; exit 1; }
    echo "package installed, ran and removed cleanly"
  fi
fi
echo "e2e: all checks passed"
