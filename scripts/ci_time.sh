#!/usr/bin/env bash
# Runs .ci/run the way CI does and prints the wall time of every phase:
# in a fresh clone of this checkout's HEAD (a folder beside the shared
# folder, so that ../shared/corpus is found), with CI=true, pinned to the
# first N cores (default 2; "all" for every core) and with an empty ccache
# folder unless --cache names one (the warm case: e.g. the cache a local
# build filled).  --first K pins to cores K..K+N-1 instead (two runs side
# by side).  The clone and its log stay with --keep.
# Usage: scripts/ci_time.sh [N|all] [--cache DIR] [--first K] [--keep]
# VORPLEX_SHARED names the shared folder when it is not ../shared.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

cores=2 cache="" keep=0 first=0
while (($#)); do
  case $1 in
    --cache) cache=$(realpath "$2"); shift ;;
    --keep) keep=1 ;;
    --first) first=$2; shift ;;
    all) cores=$(nproc) ;;
    [0-9]*) cores=$1 ;;
    *) echo "usage: scripts/ci_time.sh [N|all] [--cache DIR] [--first K] [--keep]" >&2; exit 2 ;;
  esac
  shift
done
shared=$(realpath "${VORPLEX_SHARED:-$top/../shared}")
if [[ ! -d $shared/corpus ]]; then
  echo "ci_time: no corpus in $shared (set VORPLEX_SHARED)" >&2
  exit 2
fi

run=$(mktemp -d "$(dirname "$shared")/ci-time-XXXX")
git clone --quiet "$top" "$run/vorplex"
# The clone sits one folder deeper than the shared folder's siblings: give
# it its ../shared.
ln -s "$shared" "$run/shared"
# A given cache keeps the size limit it has for this user (a cache folder
# without a ccache.conf of its own would otherwise be trimmed to 5 GB).
maxsize=$(ccache -k max_size 2>/dev/null || echo 5G)
if [[ -z $cache ]]; then
  cache=$run/ccache
  mkdir -p "$cache"
fi
log=$run/ci.log
echo "== ci_time: $(git -C "$top" log -1 --format='%h %s' | cut -c1-70)"
echo "== in $run/vorplex, cores $first-$((first + cores - 1)), ccache $cache ($(du -sh "$cache" | cut -f1))"
echo "== load before: $(uptime)"
echo "== log: $log, phases so far: $run/phases.tsv"
start=$SECONDS
rc=0
(cd "$run/vorplex" && CI=true CCACHE_DIR=$cache CCACHE_MAXSIZE=$maxsize VORPLEX_PHASE_LOG=$run/phases.tsv taskset -c "$first-$((first + cores - 1))" bash .ci/run) >"$log" 2>&1 || rc=$?
echo "== load after: $(uptime)"
echo "== .ci/run exit status $rc, wall $(((SECONDS - start) / 60)):$(printf %02d $(((SECONDS - start) % 60)))"
sed -n '/^== phase times/,$p' "$log"
if ((rc != 0)); then
  echo "== the log's failures:"
  grep -E '^\s*[0-9]+% tests passed|\(Failed\)|\(Timeout\)|\*\*\*Failed|FAILED:|error:|!! ' "$log" | head -n 40 || true
fi
echo "== ccache: $(CCACHE_DIR=$cache CCACHE_MAXSIZE=$maxsize ccache -s 2>/dev/null | grep -E 'Hits|Misses' | tr -s ' ' | paste -sd' ')"
if ((keep)); then
  echo "== kept: $run (log: $log)"
else
  rm -rf "$run"
fi
exit $rc
