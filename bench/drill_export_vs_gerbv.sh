#!/bin/bash
# Whole-process drill round: `camdrive export-drill` reading a generated
# Excellon file (as `camdrive import --kind drill` reads it) and writing it
# again, against `gerbv -x drill` on the same file, in the same run: wall
# time, CPU time and peak memory of each.
# usage: drill_export_vs_gerbv.sh CAMDRIVE [HITS, default 100000] [TOOLS, default 50]
set -euo pipefail
camdrive=$(realpath "$1")
hits=${2:-100000}
tools=${3:-50}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
python3 - "$hits" "$tools" > board.drl <<'EOF'
import sys
hits, tools = int(sys.argv[1]), int(sys.argv[2])
print("M48\nINCH,LZ")
for t in range(1, tools + 1):
    print("T%02dC%.4f" % (t, 0.010 + 0.001 * t))
print("%\nG90\nG05")
per = hits // tools
for t in range(1, tools + 1):
    print("T%02d" % t)
    for i in range(per):
        k = (i * 7919 + t * 13) % per
        x, y = (k % 400) * 45 + t, (k // 400) * 45 + t
        print("X%05dY%05d" % (x, y))
print("M30")
EOF
echo "file: $(wc -c < board.drl) bytes, $hits hits over $tools tools"
measure() {
  local name=$1
  shift
  /usr/bin/time -f "$name: %e s wall, %U s user, %S s system, %M KiB peak" "$@" > /dev/null 2> "$name.time" ||
    { cat "$name.time"; exit 1; }
  tail -1 "$name.time"
}
measure camdrive "$camdrive" export-drill board.drl --layer 1 --out ours.drl
measure gerbv gerbv -x drill -o gerbv.drl board.drl
echo "ours: $(grep -c '^[XY]' ours.drl) hit lines; gerbv: $(grep -c '^[XY]' gerbv.drl) hit lines"
