#!/usr/bin/env bash
# The pages of camdrive print against the bitmap renderer (the comparison
# of print_compare.sh): one layer fitted to a whole Letter page, then five
# layers four to a page.
#   print_vs_render.sh CAMDRIVE BOARD-FOLDER
set -euo pipefail
camdrive=$1
board=$2
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
source "$(dirname "$0")/print_compare.sh"
cd "$work"
dpi=100    # the renders
printer=300
layers=()
for ext in cmp sol plc stc sts; do layers+=("$board/arduino-uno.$ext"); done

# One page, the first layer fitted to the whole page.
printf '[PrintSettings]\nPage=0\nWhat=1\nColor=0\nHeader=0\nCenter=0\nScale=0\n' >"$work/Vorplex.ini"
"$camdrive" print "${layers[0]}" --out one.pdf --dpi "$printer" >/dev/null
read -r left bottom w h < <(window one.bmp "${layers[0]}")
k=$(scale $((printer * 17 / 2)) $((printer * 11)) "$w" "$h")
pdftoppm -r "$(page_res "$k" "$printer")" -gray -aa no -aaVector no -singlefile -png one.pdf one
check "one page" one.bmp one.png 0 0

# Four layers to a page: quadrants of half the Letter page.
printf '[PrintSettings]\nPage=1\nNumber=2\nWhat=1\nColor=0\nHeader=0\nCenter=0\nScale=0\n' >"$work/Vorplex.ini"
"$camdrive" print "${layers[@]}" --out quad.pdf --dpi "$printer" >/dev/null
check_quadrants quad.pdf "$printer" $((printer * 17 / 4)) $((printer * 11 / 2)) 0 "${layers[@]}"
echo "print matches render"
