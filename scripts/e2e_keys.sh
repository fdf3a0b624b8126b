#!/usr/bin/env bash
# The window with the keys alone, in the real window on a running X server: F10 opens the menu
# bar and reaches Plan for Retention; Tab reaches the table; channel 2 is set to 15 frames/s through
# its menu and every channel to low quality through the header; Tab on to Calculate and press it.
# The result field must then read as the command line's answer for the same setup ("26 days 2
# hours"), which a run without table changes shows for 1394 GB: the two result fields are compared
# pixel by pixel, and against a third run that leaves the table alone at 500 GB ("9 days 3 hours").
# Close then asks about the unsaved changes: Return saves them, through the Save dialog, and the
# saved file gives the command line the same answer. A fourth run plans with the keys alone: Plan
# for Retention applies a disk size with Return on its row, then, for a longer target, a way (Return
# on the disks' row), and Calculate is pressed; Quit saves, and the command line finds the size
# applied and the longer target reached.
# Usage: scripts/e2e_keys.sh DISPLAY PROGRAM WORK_FOLDER
set -euo pipefail
display=$1 program=$2 work=$3
source "$(dirname "$0")/e2e_layout.sh"
keys() { DISPLAY=$display xdotool key --delay 60 "$@"; }
# Runs the program, plays the keys of $2 after typing the capacity $1, leaves a picture of the
# result field in $3 and saves the setup as $4 on the way out.
run() {
  local capacity=$1 table=$2 shot=$3 saved=$4
  (cd "$work" && LC_ALL=C DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" --language eng </dev/null \
    >/dev/null 2>>"$work/keys.log") &
  local pid=$! wid=""
  wid=$(window_named "$display" 'Durnell') || { echo "no window appeared"; cat "$work/keys.log"; kill $pid 2>/dev/null; return 1; }
  sleep 0.5
  local top
  top=$(client_top "$display" "$wid")
  DISPLAY=$display xdotool windowactivate --sync "$wid" 2>/dev/null || DISPLAY=$display xdotool windowfocus --sync "$wid"
  if [ "$table" = change ]; then
    # F10 opens File; Right goes on to Tools, whose first item Return chooses; Escape closes it.
    keys F10 Right Return
    local plan
    plan=$(window_named "$display" '^Plan for Retention$') || { echo "keys only: F10 did not reach Plan for Retention"; kill $pid; return 1; }
    DISPLAY=$display xdotool windowfocus --sync "$plan" key Escape
    sleep 0.3
    DISPLAY=$display xdotool windowfocus --sync "$wid"
  fi
  # The capacity field has the focus at start; Shift+Tab passes the recorder's largest disk and bays,
  # the array's spares and level (they follow the disk count; the incoming bandwidth is an NVR's and
  # skipped) and reaches the disk count.
  DISPLAY=$display xdotool type --delay 60 "$capacity"
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a 1
  # Disks, array level, spares, bays, largest disk, capacity, Calculate, Reset, Close, result field,
  # then the table.
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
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
  # Video standard, model type, channel count, disks, level, spares, bays, largest disk, capacity,
  # Calculate: Space presses it.
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
  sleep 0.5
  DISPLAY=$display import -window "$wid" -crop 150x20+195+$((top + 500)) +repage "$shot"
  # Reset, Close: Space asks about the changes; Return saves them, the Save dialog takes a name.
  keys Tab Tab space
  local question
  question=$(window_named "$display" 'Durnell' "$wid") || { echo "keys only: Close did not ask about the changes"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$question" key Return
  local save
  save=$(window_named "$display" '^Save Setup$') || { echo "keys only: Save did not ask for a file"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$save" key ctrl+a
  DISPLAY=$display xdotool type --delay 20 "$saved"
  keys Return
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "keys only: Close did not end the program"; kill $pid; return 1; fi
  wait $pid
  [ -f "$saved" ] || { echo "keys only: $saved was not saved"; return 1; }
}

# Plan for Retention with the keys alone; the setup saved as $1 on the way out.
plan_run() {
  local saved=$1
  (cd "$work" && LC_ALL=C DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" --language eng </dev/null \
    >/dev/null 2>>"$work/keys.log") &
  local pid=$! wid="" plan=""
  wid=$(window_named "$display" 'Durnell') || { echo "no window appeared"; cat "$work/keys.log"; kill $pid 2>/dev/null; return 1; }
  sleep 0.5
  DISPLAY=$display xdotool windowactivate --sync "$wid" 2>/dev/null || DISPLAY=$display xdotool windowfocus --sync "$wid"
  # 500 GB, one disk (Shift+Tab passes the largest disk, the bays, the spares and the level): the
  # focus goes back to the disk count after each dialog.
  DISPLAY=$display xdotool type --delay 60 500
  keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a 1
  # The days box has the focus; Tab Tab reaches the sizes: Home, Down picks 2 TB, Return applies it.
  keys F10 Right Return
  plan=$(window_named "$display" '^Plan for Retention$') || { echo "keys only: F10 did not reach Plan for Retention"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$plan" key --delay 60 Tab Tab Home Down Return
  sleep 0.5
  if DISPLAY=$display xdotool search --onlyvisible --name '^Plan for Retention$' >/dev/null 2>&1; then
    echo "keys only: Return on a disk size did not apply it"; kill $pid; return 1
  fi
  # Again for 60 days: Tab passes the hours and the sizes to the ways; Home, Return applies the disks' way.
  DISPLAY=$display xdotool windowfocus --sync "$wid"
  keys F10 Right Return
  plan=$(window_named "$display" '^Plan for Retention$') || { echo "keys only: the plan did not open again"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$plan" key --delay 60 ctrl+a 6 0 Tab Tab Tab Home Return
  sleep 0.5
  if DISPLAY=$display xdotool search --onlyvisible --name '^Plan for Retention$' >/dev/null 2>&1; then
    echo "keys only: Return on a way did not apply it"; kill $pid; return 1
  fi
  # From the disk count Tab passes the array's level and spares, the bays, the largest disk and the
  # capacity to Calculate.
  DISPLAY=$display xdotool windowfocus --sync "$wid"
  keys Tab Tab Tab Tab Tab Tab space
  sleep 0.3
  keys ctrl+q
  local question save
  question=$(window_named "$display" 'Durnell' "$wid") || { echo "keys only: Quit did not ask about the changes"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$question" key Return
  save=$(window_named "$display" '^Save Setup$') || { echo "keys only: Save did not ask for a file"; kill $pid; return 1; }
  DISPLAY=$display xdotool windowfocus --sync "$save" key ctrl+a
  DISPLAY=$display xdotool type --delay 20 "$saved"
  keys Return
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "keys only: Quit did not end the program"; kill $pid; return 1; fi
  wait $pid
  [ -f "$saved" ] || { echo "keys only: $saved was not saved"; return 1; }
}

run 500 change "$work/keys-changed.png" "$work/keys-changed.durnell"
run 1394 keep "$work/keys-1394.png" "$work/keys-1394.durnell"
run 500 keep "$work/keys-500.png" "$work/keys-500.durnell"
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
if ! same "$work/keys-changed.png" "$work/keys-1394.png"; then
  echo "keys only: the result after the table changes is not \"26 days 2 hours\""; exit 1
fi
if same "$work/keys-changed.png" "$work/keys-500.png"; then
  echo "keys only: the table changes did not change the result"; exit 1
fi
answer=$("$(dirname "$program")/durnell-cli" --setup "$work/keys-changed.durnell")
[ "$answer" = "26 days 2 hours" ] || { echo "keys only: the saved setup answers \"$answer\""; exit 1; }
echo "keys only: menu bar reached with F10, table reached with Tab, one channel and every channel changed," \
  "Calculate pressed: 26 days 2 hours; Close asked, the setup saved"
plan_run "$work/keys-plan.durnell"
grep -q '"capacity": 2000' "$work/keys-plan.durnell" || { echo "keys only: the plan's 2 TB disks were not applied"; exit 1; }
planned=$("$(dirname "$program")/durnell-cli" --setup "$work/keys-plan.durnell")
days=${planned%% day*}
[[ $days =~ ^[0-9]+$ ]] && [ "$days" -ge 60 ] ||
  { echo "keys only: the way to 60 days was not applied: the saved setup answers \"$planned\""; exit 1; }
echo "keys only: Plan for Retention applied 2 TB disks and the way to 60 days with Return, Calculate pressed: $planned"
