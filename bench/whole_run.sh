#!/bin/bash
# Whole-process time and peak memory of the Gerber road against gerbv on
# generated boards: `camdrive import`, `camdrive export-gerber --format 274x`
# and `gerbv -x rs274x` run alternating on the same file, RUNS times each
# (default 5); prints the medians, the ratios to gerbv and the peak
# resident sizes (/usr/bin/time).
#   bench/whole_run.sh [BIN_DIR]      SIZES="1000000 5000000" RUNS=5
set -eu
bin=${1:-build/bin}
runs=${RUNS:-5}
sizes=${SIZES:-"1000000 5000000"}
for tool in "$bin/camdrive" "$bin/write_board" /usr/bin/time; do
  [ -x "$tool" ] || { echo "whole_run: no $tool" >&2; exit 2; }
done
command -v gerbv > /dev/null || { echo "whole_run: no gerbv" >&2; exit 2; }
bin=$(cd "$bin" && pwd)
work=$(mktemp -d /tmp/vorplex-whole-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"  # report files of the programs stay in the work folder
: > "$work/results"
for n in $sizes; do
  board="$work/board-$n.gbr"
  "$bin/write_board" "$n" "$board"
  for ((r = 1; r <= runs; ++r)); do
    for step in import export gerbv; do
      rm -rf "$work/out" && mkdir "$work/out"
      case $step in
        import) cmd=("$bin/camdrive" import "$board") ;;
        export) cmd=("$bin/camdrive" export-gerber "$board" --format 274x --out "$work/out") ;;
        gerbv) cmd=(gerbv -x rs274x -o "$work/out/gerbv.gbr" "$board") ;;
      esac
      /usr/bin/time -f "%e %M" -o "$work/time" "${cmd[@]}" > /dev/null 2>&1 || {
        echo "whole_run: $step failed on $n objects" >&2
        exit 1
      }
      echo "$n $step $(cat "$work/time") $(stat -c %s "$board")" >> "$work/results"
    done
  done
done
python3 - "$work/results" << 'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
for n in dict.fromkeys(r[0] for r in rows):
    med = {}
    for step in ("import", "export", "gerbv"):
        t = [float(r[2]) for r in rows if r[0] == n and r[1] == step]
        m = [int(r[3]) for r in rows if r[0] == n and r[1] == step]
        med[step] = (statistics.median(t), statistics.median(m) / 1024.0, t)
    size = int(next(r[4] for r in rows if r[0] == n)) / 1e6
    print(f"{int(n):,} objects, {size:.1f} MB file, {len(med['gerbv'][2])} runs each")
    gt, gm, _ = med["gerbv"]
    for step in ("import", "export", "gerbv"):
        t, m, all_t = med[step]
        print(f"  {step:7s} median {t:6.2f} s  x{t / gt:5.2f} of gerbv   peak {m:7.1f} MB  x{m / gm:5.2f}"
              f"   {t and size / t:6.1f} MB/s   runs {' '.join(f'{x:.2f}' for x in all_t)}")
PY
