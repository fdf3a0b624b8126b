#!/usr/bin/env bash
# The channel table with the keys alone, in the real window on a running X server: reach the
# table with Tab, set channel 2 to 15 frames/s through its menu and every channel to low quality
# through the header, Tab on to Calculate and press it. The result field must then read as the
# command line's answer for the same setup ("26 days 2 hours"), which a run without table changes
# shows for 1394 GB: the two result fields are compared pixel by pixel, and against a third run
# that leaves the table alone at 500 GB ("9 days 3 hours").
# Usage: scripts/e2e_keys.sh DISPLAY PROGRAM WORK_FOLDER
set -euo pipefail
display=$1 program=$2 work=$3
keys() { DISPLAY=$display xdotool key --delay 60 "$@"; }

# Runs the program, plays the keys of $2 after typing the capacity $1, and leaves a picture of
# the result field in $3.
run() {
  local capacity=$1 table=$2 shot=$3
  (cd "$work" && LC_ALL=C DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" --language eng </dev/null \
    >/dev/null 2>>"$work/keys.log") &
  local pid=$! wid=""
  for _ in $(seq 100); do
    wid=$(DISPLAY=$display xdotool search --onlyvisible --name 'Durnell' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window appeared"; cat "$work/keys.log"; kill $pid 2>/dev/null; return 1; }
  sleep 0.5
  DISPLAY=$display xdotool windowactivate --sync "$wid" 2>/dev/null || DISPLAY=$display xdotool windowfocus --sync "$wid"
  # The capacity field has the focus at start; Shift+Tab reaches the disk count.
  DISPLAY=$display xdotool type --delay 60 "$capacity"
  keys shift+Tab ctrl+a 1
  # Disks, capacity, Calculate, Reset, Close, result field, then the table.
  keys Tab Tab Tab Tab Tab Tab
  if [ "$table" = change ]; then
    # Channel 2's frame rate (Down, End, Left), its menu, the ninth item (15).
    keys Down End Left Return
    sleep 0.3
    keys Down Down Down Down Down Down Down Down Down Return
    sleep 0.3
    # Every channel's quality through the header (Home, Right, Up, Up), the second item (Low).
    keys Home Right Up Up Return
    sleep 0.3
    keys Down Down Return
    sleep 0.3
  fi
  # Video standard, model type, channel count, disks, capacity, Calculate: Space presses it.
  keys Tab Tab Tab Tab Tab Tab space
  sleep 0.5
  DISPLAY=$display import -window "$wid" -crop 150x20+195+500 +repage "$shot"
  # Reset, Close: Space closes the window.
  keys Tab Tab space
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "keys only: Close did not end the program"; kill $pid; return 1; fi
  wait $pid
}

run 500 change "$work/keys-changed.png"
run 1394 keep "$work/keys-1394.png"
run 500 keep "$work/keys-500.png"
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
if ! same "$work/keys-changed.png" "$work/keys-1394.png"; then
  echo "keys only: the result after the table changes is not \"26 days 2 hours\""; exit 1
fi
if same "$work/keys-changed.png" "$work/keys-500.png"; then
  echo "keys only: the table changes did not change the result"; exit 1
fi
echo "keys only: table reached with Tab, one channel and every channel changed, Calculate pressed: 26 days 2 hours"
