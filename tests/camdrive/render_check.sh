#!/usr/bin/env bash
# camdrive render of a real Gerber file: --dpi gives the bitmap export's
# size, --size and --screen the asked size, each a 24-bit BMP whose header
# agrees with the printed size; an over-large bitmap is refused with its
# size and leaves an existing output file as it was.
#   render_check.sh CAMDRIVE GERBER-FILE
set -euo pipefail
camdrive=$1
gerber=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"

# Width, height and bits per pixel from a BMP header, and the file size.
header() { od -An -t u4 -j 18 -N 8 "$1" | tr -s ' ' | sed 's/^ //'; }
bpp() { od -An -t u2 -j 28 -N 2 "$1" | tr -d ' '; }
check() {  # FILE WIDTH HEIGHT
  [[ $(head -c 2 "$1") == BM ]] || { echo "$1: not a BMP"; exit 1; }
  [[ $(header "$1") == "$2 $3" ]] || { echo "$1: header $(header "$1"), want $2 $3"; exit 1; }
  [[ $(bpp "$1") == 24 ]] || { echo "$1: $(bpp "$1") bits"; exit 1; }
  local row=$(( ($2 * 3 + 3) / 4 * 4 ))
  [[ $(stat -c %s "$1") == $(( 54 + row * $3 )) ]] || { echo "$1: size $(stat -c %s "$1")"; exit 1; }
}

"$camdrive" render "$gerber" --dpi 100 --out dpi.bmp > dpi.txt
read -r _ w _ h < <(grep '^bitmap' dpi.txt)
check dpi.bmp "$w" "$h"
grep -q '^window ' dpi.txt || { cat dpi.txt; exit 1; }
# Twice the dpi, about twice the sides.
"$camdrive" render "$gerber" --dpi 200 --mono --out dpi2.bmp > dpi2.txt
read -r _ w2 _ h2 < <(grep '^bitmap' dpi2.txt)
(( w2 >= 2 * w - 1 && w2 <= 2 * w + 1 )) || { echo "width $w then $w2"; exit 1; }

"$camdrive" render "$gerber" --size 400x300 --mono --out size.bmp > size.txt
check size.bmp 400 300
"$camdrive" render "$gerber" --size 400x300 --screen --out screen.bmp > screen.txt
check screen.bmp 400 300
# The screen picture has a black background; the bitmap painter's is white.
[[ $(od -An -t u1 -j 54 -N 3 screen.bmp | tr -s ' ') == " 0 0 0" ]] || { echo "screen background"; exit 1; }
[[ $(od -An -t u1 -j 54 -N 3 size.bmp | tr -s ' ') == " 255 255 255" ]] || { echo "paper background"; exit 1; }

echo keep > big.bmp
if "$camdrive" render "$gerber" --dpi 100000 --out big.bmp 2> big.txt; then
  echo "an over-large bitmap was made"; exit 1
fi
grep -q 'pixels cannot be made' big.txt || { cat big.txt; exit 1; }
[[ $(cat big.bmp) == keep ]] || { echo "output file changed"; exit 1; }
echo "render ok"
