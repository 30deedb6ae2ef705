#!/bin/bash
# What camdrive imports from the corpus drawings against ezdxf's reading,
# and each DWG (and the binary DXF) against its DXF twin; then the drawings
# of write_all_kinds.py and of write_block_drawing.py (arrays, deep
# nesting, wide and bulged polylines, islands).  The large example
# drawings (3.8e6 units) are read in microinches, the r13 plan (83 units
# high) and TS1 (whose text reaches past 65 units) in millimetres, so that
# no import exceeds 65 in.
# usage: drawings_peer.sh CAMDRIVE COMPARE.py CORPUS_DWG
camdrive=$(realpath "$1")
compare=$(realpath "$2")
d=$(realpath "$3")
writer=$(realpath "$(dirname "$0")/../drawingreader/peer/write_all_kinds.py")
blocks=$(realpath "$(dirname "$0")/../cadexchange/peer/write_block_drawing.py")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
# A settings file of its own: camdrive then takes its own folder as the
# program folder, so the SHX fonts beside it are found whoever runs this.
export XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$XDG_CONFIG_HOME"
fail=0
/usr/bin/python3 "$compare" "$camdrive" --units 5 \
  "$d/example_2000.dwg=$d/example_2000.dxf" "$d/example_2000.dxfb=$d/example_2000.dxf" \
  "$d/example_r13.dwg=$d/example_r13.dxf" "$d/example_r14.dwg=$d/example_r14.dxf" \
  "$d/sample_2000.dwg=$d/sample_2000.dxf" "$d/example_r12.dxf" "$d/sample_r14.dxf" || fail=1
pairs=()
for n in Constraints Leader PolyLine2D PolyLine3D entities-2d entities-3d; do pairs+=("$d/2000/$n.dwg=$d/2000/$n.dxf"); done
/usr/bin/python3 "$compare" "$camdrive" "${pairs[@]}" \
  "$d/r11/entities-2d.dwg=$d/r11/entities-2d.dxf" "$d/r11/entities-3d.dwg=$d/r11/entities-3d.dxf" \
  "$d/r11/Constraints_12.dxf" "$d/r12/Constraints.dxf" "$d/r12/Leader.dxf" "$d/r14/Leader.dwg=$d/r14/Leader.dxf" || fail=1
/usr/bin/python3 "$compare" "$camdrive" --units 1 "$d/r13/v.dxf" "$d/2000/TS1.dwg=$d/2000/TS1.dxf" || fail=1
# DWGs without a DXF twin: against the writing program's property dumps.
/usr/bin/python3 "$compare" "$camdrive" "$d/2000/Line.txt:$d/2000/Line.dwg" "$d/2000/Arc.txt:$d/2000/Arc.dwg" || fail=1
/usr/bin/python3 "$writer" all_kinds.dxf all_kinds.dxfb || fail=1
/usr/bin/python3 "$compare" "$camdrive" "all_kinds.dxfb=all_kinds.dxf" || fail=1
/usr/bin/python3 "$blocks" blocks.dxf || fail=1
/usr/bin/python3 "$compare" "$camdrive" blocks.dxf || fail=1
[ $fail -eq 0 ] && echo "drawings peer ok"
