#!/usr/bin/env bash
# The view's wx window under a virtual X server with openbox: after the
# first paint of a board the client area holds exactly what
# `camdrive render --screen` draws at that size; after the window is made
# larger the board keeps its pixels and its place.
#   gui_check.sh VIEWWINDOW_GUI CAMDRIVE BOARD-FILE
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
shift
gui=$1
camdrive=$2
board=$3
work=$(mktemp -d)
app=
trap '[[ -n "$app" ]] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"
source "$(dirname "$0")/gui_lib.sh"

"$gui" "$board" > out.txt 2> err.txt &
app=$!

read -r _ x y w h < <(painted 1)
shot first.png "$x" "$y" "$w" "$h"
"$camdrive" render "$board" --size "${w}x${h}" --screen --out render.bmp > /dev/null 2>&1
convert render.bmp render.png
differ=$(compare -metric AE first.png render.png null: 2>&1 || true)
echo "first paint ${w}x${h}: $differ pixels differ from camdrive render --screen"
[[ $differ == 0 ]] || exit 1
colours=$(identify -format '%k' first.png)
(( colours >= 2 )) || { echo "blank window"; exit 1; }

wid=$(xdotool search --sync --name '^view window check$' | head -1)
xdotool windowsize "$wid" $((w + 300)) $((h + 200))
read -r _ x2 y2 w2 h2 < <(painted 2)
(( w2 > w && h2 > h )) || { echo "window did not grow: ${w2}x${h2}"; exit 1; }
shot grown.png "$x2" "$y2" "$w" "$h"
differ=$(compare -metric AE first.png grown.png null: 2>&1 || true)
echo "after growing to ${w2}x${h2}: $differ pixels of the old area changed"
[[ $differ == 0 ]] || exit 1
echo "view window ok"
