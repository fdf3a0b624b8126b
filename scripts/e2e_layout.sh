# Sourced by the e2e scripts: a window waited for, and where the original client area stands in
# the window. The menu bar above it takes what height the style and font give it; the program's
# layout table gives the rest.
layout_header=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/res/dialog_layout.h
client_width=$(grep -o 'kClientWidth = [0-9]*' "$layout_header" | grep -o '[0-9]*$')
client_height=$(grep -o 'kClientHeight = [0-9]*' "$layout_header" | grep -o '[0-9]*$')
status_height=$(grep -o 'kStatusLineHeight = [0-9]*' "$layout_header" | grep -o '[0-9]*$')
array_height=$(grep -o 'kArrayRowHeight = [0-9]*' "$layout_header" | grep -o '[0-9]*$')
# client_top DISPLAY WINDOW SCALE: the height of the menu bar in the window's pixels, from the
# window's height; fails when the window is not as wide as the client area or has no bar.
client_top() {
  local display=$1 window=$2 scale=${3:-1} WIDTH HEIGHT X Y SCREEN
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
  # The array row and the recorder's limits row under it are as high as each other.
  local top=$((HEIGHT - (client_height + 2 * array_height + status_height) * scale))
  if [ "$WIDTH" != $((client_width * scale)) ] || [ "$top" -le 0 ] || [ "$top" -gt $((40 * scale)) ]; then
    echo "window is ${WIDTH}x${HEIGHT}: not ${client_width} wide, or no menu bar above ${client_height}+2x${array_height}+${status_height}" >&2
    return 1
  fi
  echo "$top"
}
# window_named DISPLAY NAME [NOT]: the id of a visible window whose name matches NAME and that is
# not the window NOT, waited for up to ten seconds; fails when none appears.
window_named() {
  local display=$1 found=""
  for _ in $(seq 100); do
    found=$(DISPLAY=$display xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -vx "${3:-none}" | head -1) &&
      [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] && echo "$found"
}
