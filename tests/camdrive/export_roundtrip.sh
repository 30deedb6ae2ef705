#!/usr/bin/env bash
# Exports a real Gerber file (with custom apertures) in each dialect
# through camdrive and reads every export back: RS-274-X and Fire9000 give
# the same layer summary as the original; RS-274-D, whose list does not
# carry custom apertures (they go to the library beside it), gives the
# same number of objects.  A folder that does not exist must fail.
#   export_roundtrip.sh CAMDRIVE GERBER-FILE
set -euo pipefail
camdrive=$1
gerber=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
cd "$work"
name=$(basename "$gerber")

summary() { grep -E '^layer 1:' | sed 's/^layer 1: [^ ]*//'; }
"$camdrive" import "$gerber" | summary > original.txt
[[ -s original.txt ]] || { echo "nothing imported"; exit 1; }

for format in 274x fire9000 274d; do
  mkdir "$format"
  "$camdrive" export-gerber "$gerber" --format "$format" --out "$work/$format" > "$format.txt"
  grep -q "files written 1  failed 0" "$format.txt" || { cat "$format.txt"; exit 1; }
  inputs=("$work/$format/$name")
  [[ $format == 274d ]] && inputs+=("$work/$format/APER.LST")
  "$camdrive" import "${inputs[@]}" | summary > "back-$format.txt"
  if [[ $format == 274d ]]; then
    grep -oE 'objects [0-9]+' original.txt > want.txt
    grep -oE 'objects [0-9]+' "back-$format.txt" > got.txt
    diff want.txt got.txt || { echo "$format: the export reads back differently"; exit 1; }
  else
    diff original.txt "back-$format.txt" || { echo "$format: the export reads back differently"; exit 1; }
  fi
done
[[ -s 274d/APER.LST && -s 274d/APER.LIB ]] || { echo "no aperture list or library"; exit 1; }

if "$camdrive" export-gerber "$gerber" --format 274x --out "$work/missing" 2> err.txt; then
  echo "a missing folder was reported as written"
  exit 1
fi
echo "export round trip ok"
