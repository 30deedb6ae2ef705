#!/usr/bin/env bash
# Builds the fuzz targets in the sanitizer build (build/asan: clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and fuzzes
# them side by side, as many at once as there are cores: each gets a fresh
# corpus folder first, then the target's inputs (its seeds and the inputs
# fuzz runs found) and, as more seeds, the files of ../shared/corpus that
# its CORPUS globs name (64 KiB at most each).  When the targets would not
# fit in VORPLEX_FUZZ_BUDGET seconds of wall time (default 540) that way,
# more run at once.  A finding fails the run; its input stays in
# build/asan/findings/<target>/ and is printed.
# Usage: scripts/fuzz.sh [SECONDS per target, default 60] [TARGET...]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

seconds=${1:-60}
(($# > 0)) && shift
only=" $* "
dir=$VORPLEX_TOP/build/asan
corpus=$VORPLEX_TOP/../shared/corpus
budget=${VORPLEX_FUZZ_BUDGET:-540}

vorplex_configure_sanitizer
vorplex_phase "sanitizer build: fuzz targets" cmake --build "$dir" -j"$(nproc)" --target fuzz_targets

shopt -s globstar nullglob
work=$(mktemp -d "${TMPDIR:-/tmp}/vorplex_fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# fuzz_one <name> <input folders, comma-separated> <corpus globs>: one
# target's run; its log in $work/<name>/log, its exit status in
# $work/<name>/status.
fuzz_one() {
  local name=$1 inputs=$2 globs=$3
  local out=$work/$name findings=$dir/findings/$name
  local folders patterns seeds=() pattern f
  mkdir -p "$out/corpus" "$findings"
  IFS=, read -ra folders <<<"$inputs"
  IFS=, read -ra patterns <<<"$globs"
  for pattern in "${patterns[@]}"; do
    for f in "$corpus"/$pattern; do
      [[ -f $f && $f != *,* && $(stat -c %s "$f") -le 65536 ]] && seeds+=("$f")
    done
  done
  local args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1
    -artifact_prefix="$findings/")
  if ((${#seeds[@]})); then
    (IFS=,; echo "${seeds[*]}") >"$out/seeds"
    args+=(-seed_inputs=@"$out/seeds")
  fi
  echo "${#seeds[@]}" >"$out/nseeds"
  touch "$out/started"
  local rc=0
  TOLVEX_FUZZ_DIR=$out "$dir/bin/$name" "${args[@]}" "$out/corpus" "${folders[@]}" >"$out/log" 2>&1 || rc=$?
  echo "$rc" >"$out/status"
}

names=() inputs=() globs=()
while IFS='|' read -r name in glob; do
  [[ -z $name || ($only != "  " && $only != *" $name "*) ]] && continue
  names+=("$name") inputs+=("$in") globs+=("$glob")
done <"$dir/fuzz_targets.txt"

# As many at once as there are cores, more when the rounds would not fit
# in the budget.
count=${#names[@]}
slots=$(nproc)
per_slot=$((budget / (seconds + 5)))
((per_slot < 1)) && per_slot=1
need=$(((count + per_slot - 1) / per_slot))
((need > slots)) && slots=$need
echo "== fuzzing $count targets for ${seconds}s each, $slots at once"

fuzz_all() {
  local i running=0
  for i in "${!names[@]}"; do
    if ((running >= slots)); then
      wait -n || true
      running=$((running - 1))
    fi
    fuzz_one "${names[$i]}" "${inputs[$i]}" "${globs[$i]}" &
    running=$((running + 1))
  done
  wait
}
vorplex_phase "fuzzing ($count targets, ${seconds}s each, $slots at once)" fuzz_all

status=0
for name in "${names[@]}"; do
  out=$work/$name
  echo "== fuzz $name: ${seconds}s, $(cat "$out/nseeds") corpus files"
  if [[ $(cat "$out/status" 2>/dev/null) == 0 ]]; then
    grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$out/log" || true
  else
    status=1
    echo "!! $name found a fault:"
    # The report from the sanitizer's or libFuzzer's first line on.
    # (head closes the pipe early: the pipeline's status is not the run's)
    awk '/runtime error|ERROR: |==[0-9]+==/ { p = 1 } p' "$out/log" | head -n 120 || true
    find "$dir/findings/$name" -type f -newer "$out/started" | while read -r f; do
      echo "-- kept as $f:"
      od -A d -c "$f" | head -n 40 || true
    done
  fi
done
exit $status
