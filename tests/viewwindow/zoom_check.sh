#!/usr/bin/env bash
# Zoom and the status bar on a virtual X server with openbox, commands sent
# through the View menu and the view's keys: Zoom In then Zoom Previous
# (V) gives the first picture back; after Zoom All (Home) the pointer is on
# the client centre; the status bar shows the board's extents in inches;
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
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 150); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$gui" "$board" > out.txt 2> err.txt &
app=$!
# Waits for the n-th "painted" line and prints it.
painted() {
  for _ in $(seq 300); do
    local line
    line=$(grep '^painted' out.txt | sed -n "${1}p" || true)
    [[ -n "$line" ]] && { echo "$line"; return 0; }
    sleep 0.1
  done
  echo "no paint $1" >&2; cat out.txt err.txt >&2; return 1
}
shot() {  # FILE X Y W H
  import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"
}
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

read -r _ x y w h den0 _ _ < <(painted 1)
wid=$(xdotool search --sync --name '^zoom check$' | head -1)
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 0.3
shot first.png "$x" "$y" "$w" "$h"
(( $(identify -format '%k' first.png) >= 2 )) || { echo "blank window"; exit 1; }
grep -q "^status 2 X=$want_x\$" out.txt || { echo "status bar X: $(grep '^status 2' out.txt | tail -1)"; exit 1; }
grep -q "^status 3 Y=$want_y\$" out.txt || { echo "status bar Y: $(grep '^status 3' out.txt | tail -1)"; exit 1; }
echo "status bar: X=$want_x Y=$want_y"

# View > Zoom In through the menu.
xdotool key --window "$wid" alt+v
sleep 0.4
xdotool key i
read -r _ _ _ _ _ den1 _ _ < <(painted 2)
(( den1 == den0 * 2 )) || { echo "zoom in: scale $den0 -> $den1"; exit 1; }
shot zoomed.png "$x" "$y" "$w" "$h"
[[ $(differ first.png zoomed.png) != 0 ]] || { echo "zoom in changed nothing"; exit 1; }
# Zoom Previous by its key.
xdotool mousemove $((x + 10)) $((y + 10))
xdotool key --window "$wid" v
read -r _ _ _ _ _ den2 _ _ < <(painted 3)
(( den2 == den0 )) || { echo "zoom previous: scale $den2, want $den0"; exit 1; }
shot previous.png "$x" "$y" "$w" "$h"
d=$(differ first.png previous.png)
echo "zoom in, zoom previous: $d pixels differ from the first picture"
[[ $d == 0 ]] || exit 1

# Zoom All by Home: the pointer goes to the client centre.
xdotool mousemove $((x + 5)) $((y + 5))
xdotool key --window "$wid" alt+v
sleep 0.4
xdotool key i
painted 4 > /dev/null
xdotool key --window "$wid" Home
painted 5 > /dev/null
eval "$(xdotool getmouselocation --shell)"
cx=$((x + w / 2)); cy=$((y + h / 2))
echo "after Zoom All the pointer is at $X,$Y; client centre $cx,$cy"
[[ $X == "$cx" && $Y == "$cy" ]] || exit 1

# View > Origin twice.
shot all.png "$x" "$y" "$w" "$h"
xdotool key --window "$wid" alt+v
sleep 0.4
xdotool key r
painted 6 > /dev/null
shot cross.png "$x" "$y" "$w" "$h"
[[ $(differ all.png cross.png) != 0 ]] || { echo "origin cross not drawn"; exit 1; }
xdotool key --window "$wid" alt+v
sleep 0.4
xdotool key r
painted 7 > /dev/null
shot nocross.png "$x" "$y" "$w" "$h"
d=$(differ all.png nocross.png)
echo "origin cross twice: $d pixels differ"
[[ $d == 0 ]] || exit 1
kill "$app"; wait "$app" 2>/dev/null || true; app=

# The Film Box dialog on the toolkit.
"$gui" "$board" --filmbox > box.txt 2> boxerr.txt &
app=$!
for _ in $(seq 100); do grep -q 'dialog' box.txt && break; sleep 0.1; done
grep -q 'dialog shown' box.txt || { echo "film box dialog did not open"; cat box.txt boxerr.txt; exit 1; }
sleep 1
import -window root filmbox.png
colours=$(identify -format '%k' filmbox.png)
echo "film box dialog: $colours colours"
(( colours >= 8 )) || exit 1
echo "zoom check ok"
