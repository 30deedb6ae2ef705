#!/bin/bash
# Whole-process comparison on the drawing of bench_drawingreader (n LINE,
# ARC, CIRCLE and LWPOLYLINE entities in turn): `camdrive import` of it
# beside ezdxf.readfile of the same file; wall time and peak memory of each.
# usage: drawing_import_vs_ezdxf.sh CAMDRIVE [N]
camdrive=$(realpath "$1")
n=${2:-1000000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
file=$scratch/drawing.dxf
/usr/bin/python3 - "$file" "$n" <<'PY'
import sys
path, n = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
    for i in range(n):
        x, y = i * 0.001, i * 0.002
        k = i % 4
        if k == 0:
            f.write("0\nLINE\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n" % (i + 100, i % 16, x, y, x + 1, y + 1))
        elif k == 1:
            f.write("0\nARC\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n2.5\n50\n10.0\n51\n80.0\n" % (i + 100, i % 16, x, y))
        elif k == 2:
            f.write("0\nCIRCLE\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n1.25\n" % (i + 100, i % 16, x, y))
        else:
            f.write("0\nLWPOLYLINE\n5\n%X\n8\nL%d\n90\n3\n70\n1\n10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n" % (i + 100, i % 16, x, y, x + 1, y, x + 1, y + 1))
    f.write("0\nENDSEC\n0\nEOF\n")
PY
echo "file $(stat -c %s "$file") bytes, $n entities"
measure() {
  local name=$1
  shift
  /usr/bin/time -f "$name: %e s wall, %M KB peak" "$@" > "$scratch/out.txt" 2> "$scratch/time.txt"
  tail -1 "$scratch/time.txt"
}
cd "$scratch" || exit 1
measure "camdrive import" "$camdrive" import --dxf-units 3 "$file"
grep -E '^total objects' "$scratch/out.txt"
measure "ezdxf.readfile" /usr/bin/python3 -c "import ezdxf, sys; ezdxf.readfile(sys.argv[1])" "$file"
