#!/usr/bin/env bash
# A drill file that states its number format (";FILE_FORMAT=2:4",
# "INCH,TZ") is read in it by `camdrive import` without any format option:
# its holes land on the board's pads.  An explicit --nc-format still wins.
#   drill_stated_format.sh CAMDRIVE BOARD-FOLDER NAME
set -euo pipefail
camdrive=$1
board=$2
name=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for kind in auto drill; do
  "$camdrive" import --dump --kind "$kind" "$board/$name.drd" > "drd-$kind.txt"
done
for layer in gko cmp sol; do "$camdrive" import --dump "$board/$name.$layer" > "$layer.txt"; done
cmp drd-auto.txt drd-drill.txt
/usr/bin/python3 "$here/holes_on_pads.py" drd-auto.txt gko.txt cmp.txt sol.txt
# The stated digits give way to the command line's.
"$camdrive" import --dump --kind drill --nc-format 2.3 "$board/$name.drd" > drd-23.txt
if /usr/bin/python3 "$here/holes_on_pads.py" drd-23.txt gko.txt cmp.txt sol.txt > off.txt; then
  echo "--nc-format 2.3 did not move the holes" >&2
  exit 1
fi
echo "stated drill format ok"
