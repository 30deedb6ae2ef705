#!/usr/bin/env bash
# The printed pages against the bitmap renderer: each layer of a PDF page
# from camdrive print, rasterised at the resolution that makes one page
# pixel the size of one pixel of `camdrive render --mono --dpi D`, stands
# where its page mapping puts it (its quadrant, and within it its place in
# the extents of all layers) and matches the render of that layer's file
# alone: both thresholded, their difference eroded by a 3 x 3 square (a
# pixel of edge is no difference), at most 0.1 % of the pixels may stay.
#   print_vs_render.sh CAMDRIVE BOARD-FOLDER
set -euo pipefail
camdrive=$1
board=$2
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"
dpi=100    # the renders
printer=300
layers=()
for ext in cmp sol plc stc sts; do layers+=("$board/arduino-uno.$ext"); done

# The window line of a render: left, bottom, width, height (inches).
window() {  # OUT INPUT...
  local out=$1
  shift
  "$camdrive" render "$@" --mono --dpi "$dpi" --out "$out" | awk '/^window/ {print $2, $3, $4, $5}'
}

# Differing pixels and pixels of a render against the same place of a page.
compare_at() {  # RENDER PAGE X Y
  local w h
  w=$(identify -format '%w' "$1")
  h=$(identify -format '%h' "$1")
  convert \( "$1" -colorspace Gray -threshold 50% \) \
    \( "$2" -crop "${w}x${h}+$3+$4" +repage -colorspace Gray -threshold 50% -background white -extent "${w}x${h}" \) \
    -compose difference -composite -morphology Erode Square:1 -format '%[fx:round(mean*w*h)] %[fx:w*h]\n' info:
}

check() {  # WHAT RENDER PAGE X Y
  local differ pixels black
  read -r differ pixels < <(compare_at "$2" "$3" "$4" "$5")
  black=$(convert "$2" -colorspace Gray -threshold 50% -format '%[fx:round((1-mean)*w*h)]' info:)
  echo "$1: $differ of $pixels pixels differ ($black black in the render)"
  ((black > 1000))
  ((differ * 1000 <= pixels))
}

# One page, the first layer fitted to the whole page.
printf '[PrintSettings]\nPage=0\nWhat=1\nColor=0\nHeader=0\nCenter=0\nScale=0\n' >"$work/Vorplex.ini"
"$camdrive" print "${layers[0]}" --out one.pdf --dpi "$printer" >/dev/null
read -r left bottom w h < <(window one.bmp "${layers[0]}")
# The page mapping: device units per mil, as the print job truncates it.
scale() {  # W H WIDTH-IN HEIGHT-IN
  awk -v W="$1" -v H="$2" -v w="$3" -v h="$4" \
    'BEGIN { k = W / (w * 1000); if (H / (h * 1000) < k) k = H / (h * 1000); printf "%.9f", int(1500 * k) / 1500 }'
}
k=$(scale $((printer * 17 / 2)) $((printer * 11)) "$w" "$h")
res=$(awk -v k="$k" -v d="$dpi" -v p="$printer" 'BEGIN { printf "%.6f", d * p / (1000 * k) }')
pdftoppm -r "$res" -gray -aa no -aaVector no -singlefile -png one.pdf one
check "one page" one.bmp one.png 0 0

# Four layers to a page: quadrants of half the page, one mapping over the
# extents of all five.
printf '[PrintSettings]\nPage=1\nNumber=2\nWhat=1\nColor=0\nHeader=0\nCenter=0\nScale=0\n' >"$work/Vorplex.ini"
"$camdrive" print "${layers[@]}" --out quad.pdf --dpi "$printer" >/dev/null
read -r uleft ubottom uw uh < <(window all.bmp "${layers[@]}")
W=$((printer * 17 / 4))
H=$((printer * 11 / 2))
k=$(scale "$W" "$H" "$uw" "$uh")
res=$(awk -v k="$k" -v d="$dpi" -v p="$printer" 'BEGIN { printf "%.6f", d * p / (1000 * k) }')
pdftoppm -r "$res" -gray -aa no -aaVector no -png quad.pdf quad
for i in 0 1 2 3 4; do
  read -r left bottom w h < <(window "l$i.bmp" "${layers[$i]}")
  quarter=$((i % 4))
  page=$((i / 4 + 1))
  # The layer's top-left corner: its quadrant, then its place in the union,
  # in page pixels (the union's top is its bottom plus its height).
  read -r x y < <(awk -v q="$quarter" -v W="$W" -v H="$H" -v k="$k" -v r="$res" -v p="$printer" \
    -v ul="$uleft" -v ut="$(awk -v b="$ubottom" -v h="$uh" 'BEGIN { print b + h }')" \
    -v l="$left" -v t="$(awk -v b="$bottom" -v h="$h" 'BEGIN { print b + h }')" \
    'BEGIN { f = r / p; qx = (q % 2) * W; qy = int(q / 2) * H;
             printf "%d %d\n", (qx + (l - ul) * 1000 * k) * f, (qy + (ut - t) * 1000 * k) * f }')
  check "layer $((i + 1)) on page $page at $x,$y" "l$i.bmp" "quad-$page.png" "$x" "$y"
  [[ $i == 0 ]] && first=("$x" "$y")
done
# The comparison tells places apart: the first layer is not where the
# second stands.
read -r differ pixels < <(compare_at l0.bmp quad-1.png $((first[0] + $(awk -v W="$W" -v r="$res" -v p="$printer" 'BEGIN { printf "%d", W * r / p }'))) "${first[1]}")
echo "layer 1 in the second quadrant: $differ of $pixels pixels differ"
((differ * 1000 > pixels))
echo "print matches render"
