#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and fuzzes each in turn: a
# fresh corpus folder first, then the target's inputs (its seeds and the
# inputs fuzz runs found) and, as more seeds, the files of ../shared/corpus
# that its CORPUS globs name (64 KiB at most each).  A finding fails the
# run; its input stays in build/fuzz/findings/<target>/ and is printed.
# Usage: scripts/fuzz.sh [SECONDS per target, default 60] [TARGET...]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

seconds=${1:-60}
(($# > 0)) && shift
only=" $* "
dir=$VORPLEX_TOP/build/fuzz
corpus=$VORPLEX_TOP/../shared/corpus

CC=clang CXX=clang++ vorplex_configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORPLEX_FUZZ=ON \
  -DVORPLEX_BUILD_GUI=OFF -DVORPLEX_BUILD_BENCH=OFF
cmake --build "$dir" -j"$(nproc)" --target fuzz_targets

export LSAN_OPTIONS=suppressions=$VORPLEX_TOP/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
shopt -s globstar nullglob
status=0
while IFS='|' read -r name inputs globs; do
  [[ -z $name || ($only != "  " && $only != *" $name "*) ]] && continue
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorplex_fuzz_$name.XXXXXX")
  findings=$dir/findings/$name
  mkdir -p "$work/corpus" "$findings"
  IFS=, read -ra folders <<<"$inputs"
  IFS=, read -ra patterns <<<"$globs"
  seeds=()
  for pattern in "${patterns[@]}"; do
    for f in "$corpus"/$pattern; do
      [[ -f $f && $f != *,* && $(stat -c %s "$f") -le 65536 ]] && seeds+=("$f")
    done
  done
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1
    -artifact_prefix="$findings/")
  if ((${#seeds[@]})); then
    (IFS=,; echo "${seeds[*]}") >"$work/seeds"
    args+=(-seed_inputs=@"$work/seeds")
  fi
  echo "== fuzz $name: ${seconds}s, ${#seeds[@]} corpus files"
  touch "$work/started"
  if TOLVEX_FUZZ_DIR=$work "$dir/bin/$name" "${args[@]}" "$work/corpus" "${folders[@]}" >"$work/log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/log" || true
  else
    status=1
    echo "!! $name found a fault:"
    # The report from the sanitizer's or libFuzzer's first line on.
    # (head closes the pipe early: the pipeline's status is not the run's)
    awk '/runtime error|ERROR: |==[0-9]+==/ { p = 1 } p' "$work/log" | head -n 120 || true
    find "$findings" -type f -newer "$work/started" | while read -r f; do
      echo "-- kept as $f:"
      od -A d -c "$f" | head -n 40 || true
    done
  fi
  rm -rf "$work"
done <"$dir/fuzz_targets.txt"
exit $status
