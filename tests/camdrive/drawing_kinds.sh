#!/bin/bash
# camdrive import tells drawings by content: a DXF under another name, a
# binary DXF and a DWG import as with --kind; a DXF named otherwise gives
# the summary of the same file named *.dxf.
# usage: drawing_kinds.sh CAMDRIVE CORPUS_DWG
camdrive=$(realpath "$1")
corpus=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$corpus/example_r14.dxf" "$scratch/drawing.txt"
cd "$scratch" || exit 1
mkdir tmp
export TMPDIR=$scratch/tmp
a=$("$camdrive" import "$corpus/example_r14.dxf") || exit 1
b=$("$camdrive" import "$scratch/drawing.txt") || exit 1
c=$("$camdrive" import --kind dxf "$scratch/drawing.txt") || exit 1
[ "$a" = "$b" ] || { echo "auto kind of a renamed DXF differs"; exit 1; }
[ "$a" = "$c" ] || { echo "--kind dxf of a renamed DXF differs"; exit 1; }
printf '%s\n' "$a" | grep -q '^drawings 1  refused 0' || { echo "not read as a drawing"; exit 1; }
[ -z "$(ls tmp)" ] || { echo "link folder left behind"; exit 1; }
for f in example_2000.dxfb example_r14.dwg; do
  out=$("$camdrive" import "$corpus/$f") || exit 1
  printf '%s\n' "$out" | grep -q '^drawings 1  refused 0' || { echo "$f not read as a drawing"; exit 1; }
done
# A comment group first is a DXF too.
{ printf '999\nwritten by hand\n'; cat "$corpus/sample_r14.dxf"; } > commented.txt
d=$("$camdrive" import --dxf-units 5 commented.txt) || exit 1
printf '%s\n' "$d" | grep -q '^drawings 1  refused 0' || { echo "999 comment not read as a drawing"; exit 1; }
# --into adds a drawing to a saved database.
"$camdrive" import "$corpus/example_r14.dxf" --dxf-units 5 --save one.cam > /dev/null || exit 1
n1=$("$camdrive" import --dxf-units 5 "$corpus/example_r14.dxf" | sed -n 's/^total objects //p')
n2=$("$camdrive" import --dxf-units 5 --into one.cam "$corpus/sample_2000.dxf" | sed -n 's/^total objects //p')
n3=$("$camdrive" import --dxf-units 5 "$corpus/sample_2000.dxf" | sed -n 's/^total objects //p')
[ -n "$n1" ] && [ "$n1" -gt 0 ] && [ "$n2" -eq $((n1 + n3)) ] || { echo "--into: $n1 + $n3 != $n2"; exit 1; }
# A Gerber file is still a Gerber file.
printf 'G04 x*\n%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD10C,0.010*%%\nD10*\nX0Y0D02*\nX10000Y0D01*\nM02*\n' > g.gbr
out=$("$camdrive" import g.gbr) || exit 1
printf '%s\n' "$out" | grep -q '^drawings' && { echo "Gerber read as a drawing"; exit 1; }
printf '%s\n' "$out" | grep -q '^total objects 1' || { echo "Gerber not read"; exit 1; }
echo "drawing kinds ok"
