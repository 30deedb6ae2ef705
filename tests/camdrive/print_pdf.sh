#!/usr/bin/env bash
# The view's print job through camdrive print on Letter pages of a PDF
# file: five layers four to a page give two pages whose headers name their
# layers; each layer stands in its quadrant of page 1 and the fifth in the
# top-left quarter of page 2; one page without "Page"; a folder that does
# not exist fails and leaves nothing behind.
#   print_pdf.sh CAMDRIVE BOARD-FOLDER
set -euo pipefail
camdrive=$1
board=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"
layers=()
for ext in cmp sol plc stc sts; do layers+=("$board/arduino-uno.$ext"); done

# Dark pixels of one quarter of a page picture (TL, TR, BL, BR).
dark() {  # PNG QUARTER
  local w h x=0 y=0
  w=$(identify -format '%w' "$1")
  h=$(identify -format '%h' "$1")
  case $2 in TR) x=$((w / 2)) ;; BL) y=$((h / 2)) ;; BR) x=$((w / 2)); y=$((h / 2)) ;; esac
  # Below the header strip only.
  convert "$1" -crop "$((w / 2))x$((h / 2 - h / 60))+$x+$((y + h / 60))" +repage -threshold 50% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

"$camdrive" print "${layers[0]}" --out one.pdf --dpi 150 >/dev/null
[[ $(pdfinfo one.pdf | awk '/^Pages:/ {print $2}') == 1 ]]
pdfinfo one.pdf | grep -q "612 x 792 pts"

printf '[PrintSettings]\nPage=1\nNumber=2\nHeader=1\n' >"$work/Vorplex.ini"
"$camdrive" print "${layers[@]}" --out quad.pdf --dpi 150
[[ $(pdfinfo quad.pdf | awk '/^Pages:/ {print $2}') == 2 ]]
pdftotext -f 1 -l 1 quad.pdf first.txt
pdftotext -f 2 -l 2 quad.pdf second.txt
grep -F "Vorplex 2000: arduino-uno.cmp, arduino-uno.sol, arduino-uno.plc, arduino-uno.stc" first.txt
grep -F "Vorplex 2000: arduino-uno.sts," second.txt
pdftoppm -r 40 -png quad.pdf page
for q in TL TR BL BR; do
  n=$(dark page-1.png $q)
  echo "page 1 $q: $n dark pixels"
  ((n > 100))
done
n=$(dark page-2.png TL)
echo "page 2 TL: $n dark pixels"
((n > 100))
for q in TR BL BR; do
  n=$(dark page-2.png $q)
  echo "page 2 $q: $n dark pixels"
  ((n == 0))
done

if "$camdrive" print "${layers[0]}" --out "$work/missing/x.pdf" 2>/dev/null; then
  echo "a folder that does not exist must fail"
  exit 1
fi
[[ ! -e "$work/missing" ]]
echo "print ok"
