#!/usr/bin/env bash
# Zoom and the status bar on a virtual X server with openbox, commands sent
# through the View menu and the view's keys: Zoom In then Zoom Previous
# (V) gives the first picture back; after Zoom All (Home) the pointer is on
# the client centre; the status bar shows the board's extents in inches
# (within a mil of the peer's figures given);
# View > Origin twice leaves the picture as it was.  Then the Film Box
# dialog is opened and photographed.
#   zoom_check.sh ZOOM_GUI BOARD-FILE WANT-X WANT-Y
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
shift
gui=$1
board=$2
want_x=$3
want_y=$4
work=$(mktemp -d)
app=
trap '[[ -n "$app" ]] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"
source "$(dirname "$0")/gui_lib.sh"

"$gui" "$board" > out.txt 2> err.txt &
app=$!
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Opens the View menu (clicked on the menu bar above the view) and
# chooses its n-th item with the arrow keys.
view_menu() {
  xdotool mousemove $((x + 20)) $((y - 12)) click 1
  # Keys sent before the menu is shown would go to the view.
  if [[ -n "${X11WINDOW:-}" ]]; then "$X11WINDOW" menus 1 15; sleep 0.3; else sleep 0.5; fi
  local i
  for i in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  sleep 0.3
}

read -r _ x y w h den0 _ _ < <(painted 1)
wid=$(xdotool search --sync --name '^zoom check$' | head -1)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.3
shot first.png "$x" "$y" "$w" "$h"
(( $(identify -format '%k' first.png) >= 2 )) || { echo "blank window"; exit 1; }
# The extents within a mil of the peer's (the document holds whole mils).
got_x=$(grep '^status 2 X=' out.txt | head -1 | sed 's/^status 2 X=//')
got_y=$(grep '^status 3 Y=' out.txt | head -1 | sed 's/^status 3 Y=//')
echo "status bar: X=$got_x Y=$got_y, peer $want_x $want_y"
awk -v a="$got_x" -v b="$want_x" -v c="$got_y" -v d="$want_y" \
  'BEGIN { exit !(a != "" && c != "" && (a - b) ^ 2 <= 0.0015 ^ 2 && (c - d) ^ 2 <= 0.0015 ^ 2) }' || exit 1

# View > Zoom In through the menu.
view_menu 1
read -r _ _ _ _ _ den1 _ _ < <(painted 2)
(( den1 == den0 * 2 )) || { echo "zoom in: scale $den0 -> $den1"; exit 1; }
shot zoomed.png "$x" "$y" "$w" "$h"
[[ $(differ first.png zoomed.png) != 0 ]] || { echo "zoom in changed nothing"; exit 1; }
# Zoom Previous by its key, the pointer over the view.
xdotool mousemove $((x + 10)) $((y + 10))
sleep 0.2
xdotool key v
read -r _ _ _ _ _ den2 _ _ < <(painted 3)
(( den2 == den0 )) || { echo "zoom previous: scale $den2, want $den0"; exit 1; }
shot previous.png "$x" "$y" "$w" "$h"
d=$(differ first.png previous.png)
echo "zoom in, zoom previous: $d pixels differ from the first picture"
[[ $d == 0 ]] || exit 1

# Zoom All by Home: the pointer goes to the client centre.
view_menu 1
xdotool mousemove $((x + 5)) $((y + 5))
painted 4 > /dev/null
xdotool key Home
painted 5 > /dev/null
eval "$(xdotool getmouselocation --shell)"
cx=$((x + w / 2)); cy=$((y + h / 2))
echo "after Zoom All the pointer is at $X,$Y; client centre $cx,$cy"
[[ $X == "$cx" && $Y == "$cy" ]] || exit 1

# View > Origin twice.
shot all.png "$x" "$y" "$w" "$h"
view_menu 5
painted 6 > /dev/null
shot cross.png "$x" "$y" "$w" "$h"
[[ $(differ all.png cross.png) != 0 ]] || { echo "origin cross not drawn"; exit 1; }
view_menu 5
painted 7 > /dev/null
shot nocross.png "$x" "$y" "$w" "$h"
d=$(differ all.png nocross.png)
echo "origin cross twice: $d pixels differ"
[[ $d == 0 ]] || exit 1
kill "$app"; wait "$app" 2>/dev/null || true; app=

# The Film Box dialog on the toolkit.
"$gui" "$board" --filmbox > box.txt 2> boxerr.txt &
app=$!
for _ in $(seq 100); do grep -q 'dialog' box.txt 2>/dev/null && break; sleep 0.1; done
read -r _ _ bx by bw bh < <(grep '^dialog shown' box.txt) || { echo "film box dialog did not open"; cat box.txt boxerr.txt; exit 1; }
sleep 1
shot filmbox.png "$bx" "$by" "$bw" "$bh"
colours=$(identify -format '%k' filmbox.png)
echo "film box dialog ${bw}x${bh}: $colours colours"
(( bw > 100 && bh > 50 && colours >= 8 )) || exit 1
echo "zoom check ok"
