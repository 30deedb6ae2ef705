#!/usr/bin/env bash
# A drawing imported into a board keeps the board's layer names: the
# import compares them by their short names only.  The board's two Gerber
# layers, then the drawing, saved and listed with cam-info.
#   dxf_into_board.sh CAMDRIVE BOARD-FOLDER NAME DRAWING
set -euo pipefail
camdrive=$1
board=$2
name=$3
drawing=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$camdrive" import "$board/$name.cmp" "$board/$name.sol" "$drawing" --save board.cam > import.txt
"$camdrive" cam-info board.cam > info.txt
grep '^layer ' info.txt
grep -qxF "layer 1 \"$name.cmp\" type \"Top\" objects $(awk '$1 == 1' <("$camdrive" import --dump "$board/$name.cmp") | wc -l)" info.txt ||
  { echo "layer 1 lost its name or objects" >&2; exit 1; }
grep -q "^layer 2 \"$name.sol\" " info.txt || { echo "layer 2 lost its name" >&2; exit 1; }
[[ $(grep -c '^layer ' info.txt) -gt 2 ]] || { echo "the drawing added no layer" >&2; exit 1; }
# The board's layers, alike but for their extensions, stay apart in a DXF
# export: ezdxf reads one layer per board layer, named with its extension.
"$camdrive" import "$board/$name".{cmp,sol,plc,stc,sts,gko} --save all.cam > /dev/null
"$camdrive" export-dxf all.cam --out all.dxf > /dev/null
/usr/bin/python3 - all.dxf "$name" <<'PY'
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
name = sys.argv[2]
layers = sorted(l.dxf.name for l in doc.layers if l.dxf.name.lower() not in ("0", "defpoints"))  # ezdxf adds Defpoints
want = sorted(f"{name}.{e}" for e in ("cmp", "sol", "plc", "stc", "sts", "gko"))
print("dxf layers:", layers)
used = sorted({e.dxf.layer for e in doc.modelspace()})
assert layers == want, (layers, want)
assert used == want, (used, want)
PY
echo "dxf into board ok"
