#!/bin/bash
# Times, in one run, `camdrive render --size 2000x1500` against
# `gerbv -x png -w 2000x1500` on the synthetic board of 1,000,000 objects
# (bench/gerber_generator.h), whole process each: wall time and peak
# memory, and our import / paint / write split.  Fails unless ours is at
# least twice as fast.
#   bench/render_vs_gerbv.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d /tmp/vorplex-render-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/bin/bench_view" --write-board "$work/board.gbr" 1000000
cd "$work"
measure() {  # prints "seconds kilobytes"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" > "$work/out.txt" 2> "$work/err.txt"
  cat "$work/time.txt"
}
read -r ours_s ours_kb < <(measure "$build/bin/camdrive" render board.gbr --size 2000x1500 --out ours.bmp)
split=$(grep '^import' "$work/err.txt" || true)
read -r peer_s peer_kb < <(measure gerbv -x png -w 2000x1500 -o peer.png board.gbr)
echo "camdrive render: ${ours_s} s, peak ${ours_kb} KB ($split)"
echo "gerbv -x png:    ${peer_s} s, peak ${peer_kb} KB"
ratio=$(awk -v a="$peer_s" -v b="$ours_s" 'BEGIN { printf "%.2f", a / b }')
echo "gerbv / ours: ${ratio}x"
awk -v r="$ratio" 'BEGIN { exit !(r >= 2.0) }'
