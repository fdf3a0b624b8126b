#!/usr/bin/env bash
# End-to-end checks on a real X server (Xvfb): the GUI test programs on Qt's xcb platform, the
# installed program started, measured and closed with xdotool, double size with QT_SCALE_FACTOR=2,
# a setup file opened at start and from the desktop entry's command line, the desktop files
# checked with their validators, the channel table used with the keys alone (e2e_keys.sh), and
# (as root) the Debian package installed, run and removed.
# Usage: scripts/e2e.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
# The X display of the window checks; DURNELL_E2E_DISPLAY picks another when several run at once.
display=${DURNELL_E2E_DISPLAY:-:87}
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== GUI tests on xcb under Xvfb"
for t in grid_tests grid_edit_tests ui_tests report_tests; do
  [ -x "$build/bin/$t" ] || continue
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/$t" --gtest_brief=1 </dev/null
done

echo "== installed program under Xvfb"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in durnell.html site/index.html site/manifest.webmanifest site/sw.js site/icon-192.png site/icon-512.png; do
  [ -s "$work/prefix/share/durnell/web/$f" ] || { echo "the offline page's $f was not installed"; exit 1; }
done
source "$root/scripts/e2e_layout.sh"
# Starts the program on display $1 from another folder, waits for its window, checks that it is
# the original client area with a menu bar above and the status line below (client_top), clicks
# Close (at 418,467 in the original client area, times the scale $2) and wants exit 0.
smoke() {
  local display=$1 scale=$2 program=$3
  (cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" </dev/null >/dev/null 2>>"$work/program.log") &
  local pid=$! wid=""
  wid=$(window_named "$display" 'Durnell') || { echo "no window appeared"; cat "$work/program.log"; kill $pid 2>/dev/null; return 1; }
  local top
  top=$(client_top "$display" "$wid" "$scale") || { kill $pid; return 1; }
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
  sleep 0.3
  DISPLAY=$display xdotool mousemove --window "$wid" $((418 * scale)) $((top + 467 * scale)) click 1
  local status=0
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "Close did not end the program"; kill $pid; return 1; fi
  wait $pid || status=$?
  [ "$status" -eq 0 ] || { echo "exit code $status"; return 1; }
  echo "window ${WIDTH}x${HEIGHT} (menu bar $top) at scale $scale closed with exit code 0"
}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
# Waited for, so a run right after this one finds the display free again.
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "no X server on $display"; exit 1; }
smoke "$display" 1 "$work/prefix/bin/durnell"
smoke "$display" 2 "$work/prefix/bin/durnell"
"$root/scripts/e2e_keys.sh" "$display" "$work/prefix/bin/durnell" "$work"
(cd "$work" && "$work/prefix/bin/durnell-cli" --model 960H --capacity 500 | grep -qx "9 days 3 hours")
echo "installed durnell-cli answers from another folder"
printf '%s' '{"format": "durnell-setup", "version": 1, "model": "NVR", "channels": 16, "disks": 4,
  "capacity": 3000, "site": "e2e"}' >"$work/site.durnell"
(cd "$work" && env -u DISPLAY -u QT_QPA_PLATFORM "$work/prefix/bin/durnell" --export-report site.pdf site.durnell)
pdftotext "$work/site.pdf" - | grep -q "15 days 22 hours"
echo "installed durnell writes a report without a display"

# Desktop files of a prefix ($1): the validators accept them, the MIME database knows *.durnell,
# the manual pages render without warnings and the completion offers the option values.
check_desktop_files() {
  local share=$1/share
  desktop-file-validate "$share/applications/durnell.desktop"
  grep -qx 'Exec=durnell %f' "$share/applications/durnell.desktop"
  grep -qx 'MimeType=application/x-durnell-setup;' "$share/applications/durnell.desktop"
  appstreamcli validate --no-net "$share/metainfo/com.korvante.durnell.metainfo.xml" >/dev/null
  local mime=$work/mime
  rm -rf "$mime" && mkdir -p "$mime/packages" && cp "$share/mime/packages/durnell.xml" "$mime/packages/"
  XDG_DATA_HOME=$work update-mime-database "$mime" 2>&1 | { ! grep .; }  # any word from it is a complaint
  grep -q '^50:application/x-durnell-setup:\*\.durnell$' "$mime/globs2"
  for page in durnell durnell-cli; do
    [ -z "$(man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)" ] || { echo "$page.1 has warnings"; return 1; }
  done
  local offered
  offered=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"
    COMP_WORDS=(durnell-cli --model ""); COMP_CWORD=2; COMP_LINE="durnell-cli --model "; COMP_POINT=${#COMP_LINE}
    _durnell_cli; printf "%s\n" "${COMPREPLY[@]}"' _ "$share/bash-completion/completions/durnell-cli")
  grep -qx 'HD-SDI\\ UNIV' <<<"$offered" || { echo "completion offers: $offered"; return 1; }
  echo "desktop entry, metainfo, MIME type, manual pages and completion of $1 check out"
}
check_desktop_files "$work/prefix"

# The window of the command line $1, run from $work with $2 before the PATH: its id once it is up.
start_window() {
  (cd "$work" && export DISPLAY=$display QT_QPA_PLATFORM=xcb PATH="${2:-}$PATH" && exec bash -c "exec $1" \
    </dev/null >/dev/null 2>>"$work/program.log") &
  started=$!
  wid=$(window_named "$display" 'Durnell') || { echo "no window appeared for $1"; cat "$work/program.log"; return 1; }
  sleep 0.5
  top=$(client_top "$display" "$wid")
}
stop_window() { kill "$started" 2>/dev/null; wait "$started" 2>/dev/null || true; }
# The result field (195,500 150x20 in the original client area) of window $wid as an image file $1.
result_field() { DISPLAY=$display import -window "$wid" -crop 150x20+195+$((top + 500)) +repage "$1"; }
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

echo "== setup files in the window"
setup=$work/site-a.durnell
expected=$("$work/prefix/bin/durnell-cli" --model 960H --disks 2 --capacity 750 --save-setup "$setup")
start_window "'$work/prefix/bin/durnell' '$setup'"
title=$(DISPLAY=$display xdotool getwindowname "$wid")
[[ $title == "site-a.durnell — "* ]] || { echo "title is \"$title\""; exit 1; }
result_field "$work/opened.png"
stop_window
# The same setup typed by hand and calculated: the field must show the same pixels; before the
# click it shows "0", which must differ, or the comparison proves nothing.
start_window "'$work/prefix/bin/durnell'"
result_field "$work/zero.png"
DISPLAY=$display xdotool mousemove --window "$wid" 217 $((top + 485)) click --repeat 3 1 type 2
DISPLAY=$display xdotool mousemove --window "$wid" 276 $((top + 485)) click --repeat 3 1 type 750
DISPLAY=$display xdotool mousemove --window "$wid" 418 $((top + 398)) click 1
sleep 0.5
result_field "$work/typed.png"
stop_window
same_pixels "$work/opened.png" "$work/typed.png" || { echo "durnell FILE does not show \"$expected\""; exit 1; }
! same_pixels "$work/opened.png" "$work/zero.png" || { echo "the result field shows no result"; exit 1; }
echo "durnell FILE shows \"$expected\" without a click"

# The desktop entry's command line, as a file manager runs it for a double click.
exec_line=$(sed -n 's/^Exec=//p' "$work/prefix/share/applications/durnell.desktop")
start_window "${exec_line//%f/\'$setup\'}" "$work/prefix/bin:"
title=$(DISPLAY=$display xdotool getwindowname "$wid")
stop_window
[[ $title == "site-a.durnell — "* ]] || { echo "desktop entry: title is \"$title\""; exit 1; }
echo "the desktop entry's command line opens the file"

# The file dialogs, opened with their keys and cancelled, write nothing in the home or XDG folders.
home=$work/home
mkdir -p "$home/config" "$home/cache" "$home/data"
start_window "env HOME='$home' XDG_CONFIG_HOME='$home/config' XDG_CACHE_HOME='$home/cache' \
  XDG_DATA_HOME='$home/data' '$work/prefix/bin/durnell'"
for step in "ctrl+o:Open Setup" "ctrl+s:Save Setup"; do
  DISPLAY=$display xdotool windowfocus "$wid" key "${step%%:*}"
  shown=$(window_named "$display" "^${step#*:}\$") || { echo "${step%%:*} showed no \"${step#*:}\" dialog"; stop_window; exit 1; }
  DISPLAY=$display xdotool windowfocus "$shown" key Escape
  sleep 0.3
done
stop_window
written=$(find "$home" -mindepth 2)
[ -z "$written" ] || { echo "the file dialogs wrote: $written"; exit 1; }
echo "the file dialogs open with Ctrl+O and Ctrl+S and write no settings"

if [ "$(id -u)" -eq 0 ] && command -v dpkg >/dev/null; then
  echo "== Debian package"
  (cd "$build" && cpack -G DEB >/dev/null)
  deb=$(ls "$build"/durnell_*.deb | head -1)
  if dpkg -s durnell >/dev/null 2>&1; then echo "durnell is installed already; package check skipped"; else
    dpkg -i "$deb" >/dev/null
    smoke "$display" 1 /usr/bin/durnell
    /usr/bin/durnell-cli --model NVR --channels 16 --disks 4 --capacity 3000 | grep -qx "15 days 22 hours"
    check_desktop_files /usr
    for f in /usr/share/applications/durnell.desktop /usr/share/mime/packages/durnell.xml \
             /usr/share/metainfo/com.korvante.durnell.metainfo.xml /usr/share/man/man1/durnell.1.gz \
             /usr/share/man/man1/durnell-cli.1.gz /usr/share/bash-completion/completions/durnell-cli \
             /usr/share/durnell/web/durnell.html /usr/share/durnell/web/site/index.html \
             /usr/share/durnell/web/site/manifest.webmanifest /usr/share/durnell/web/site/sw.js; do
      dpkg -S "$f" >/dev/null || { echo "the package does not own $f"; exit 1; }
    done
    dpkg -r durnell >/dev/null
    [ ! -e /usr/bin/durnell ] && [ ! -e /usr/lib/durnell ] && [ ! -e /usr/share/mime/packages/durnell.xml ] ||
      { echo "package left files behind"; exit 1; }
    echo "package installed, ran and removed cleanly"
  fi
fi
echo "e2e: all checks passed"
