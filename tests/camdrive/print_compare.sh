# The printed pages of a PDF file against the bitmap renderer, shared by
# the tests of camdrive print and of the program's File > Print...: a
# layer of a page, rasterised at the resolution that makes one page pixel
# the size of one pixel of `camdrive render --mono --dpi D`, stands where
# its page mapping puts it (its quadrant, and within it its place in the
# extents of all layers) and matches the render of that layer's file
# alone: both thresholded, their difference eroded by a 3 x 3 square (a
# pixel of edge is no difference), at most 0.1 % of the pixels may stay.
# Sourced; uses $camdrive (the program) and $dpi (the renders' dots per
# inch).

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

# The page mapping: device units per mil, as the print job truncates it.
scale() {  # W H WIDTH-IN HEIGHT-IN
  awk -v W="$1" -v H="$2" -v w="$3" -v h="$4" \
    'BEGIN { k = W / (w * 1000); if (H / (h * 1000) < k) k = H / (h * 1000); printf "%.9f", int(1500 * k) / 1500 }'
}

# The rasterising resolution at which one page pixel is one render pixel.
page_res() {  # K PRINTER-DPI
  awk -v k="$1" -v d="$dpi" -v p="$2" 'BEGIN { printf "%.6f", d * p / (1000 * k) }'
}

# Layers four to a page: each layer of the pages of PDF against its render,
# in the quadrants of W x H device units below TOP device units of header,
# one mapping over the extents of all layers; then the first layer moved to
# where the second stands must differ, so the check tells places apart.
check_quadrants() {  # PDF PRINTER-DPI W H TOP LAYER...
  local pdf=$1 printer=$2 W=$3 H=$4 top=$5
  shift 5
  local layers=("$@") uleft ubottom uw uh k res i left bottom w h x y first=() differ pixels
  read -r uleft ubottom uw uh < <(window all.bmp "${layers[@]}")
  k=$(scale "$W" "$H" "$uw" "$uh")
  res=$(page_res "$k" "$printer")
  pdftoppm -r "$res" -gray -aa no -aaVector no -png "$pdf" quad
  for i in "${!layers[@]}"; do
    read -r left bottom w h < <(window "l$i.bmp" "${layers[$i]}")
    # The layer's top-left corner: its quadrant, then its place in the
    # union, in page pixels (a top is its bottom plus its height).
    read -r x y < <(awk -v q=$((i % 4)) -v W="$W" -v H="$H" -v T="$top" -v k="$k" -v r="$res" -v p="$printer" \
      -v ul="$uleft" -v ut="$(awk -v b="$ubottom" -v h="$uh" 'BEGIN { print b + h }')" \
      -v l="$left" -v t="$(awk -v b="$bottom" -v h="$h" 'BEGIN { print b + h }')" \
      'BEGIN { f = r / p; qx = (q % 2) * W; qy = T + int(q / 2) * H;
               printf "%d %d\n", (qx + (l - ul) * 1000 * k) * f, (qy + (ut - t) * 1000 * k) * f }')
    check "layer $((i + 1)) on page $((i / 4 + 1)) at $x,$y" "l$i.bmp" "quad-$((i / 4 + 1)).png" "$x" "$y"
    [[ $i == 0 ]] && first=("$x" "$y")
  done
  read -r differ pixels < <(compare_at l0.bmp quad-1.png \
    $((first[0] + $(awk -v W="$W" -v r="$res" -v p="$printer" 'BEGIN { printf "%d", W * r / p }'))) "${first[1]}")
  echo "layer 1 in the second quadrant: $differ of $pixels pixels differ"
  ((differ * 1000 > pixels))
}
