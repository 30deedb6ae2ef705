#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing and
# configures the build folders.  Sourced by run.sh, test.sh and the CI
# scripts.
set -euo pipefail

VORPLEX_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ccache keys on paths relative to the checkout and not on the build
# folder, so that a clone in another folder reuses what a build here left.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$VORPLEX_TOP}
export CCACHE_NOHASHDIR=1

vorplex_install_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$VORPLEX_TOP/scripts/packages.txt"
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# vorplex_configure <build dir> <cmake args...>: configures the folder
# unless it is; a folder configured with another C++ compiler than $CXX
# names is made anew.
vorplex_configure() {
  local dir=$1
  shift
  if [[ -n ${CXX:-} && -f "$dir/CMakeCache.txt" ]] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$CXX\$" "$dir/CMakeCache.txt"; then
    echo "== $dir was configured with another compiler than $CXX: configuring anew"
    rm -rf "$dir"
  fi
  if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$VORPLEX_TOP" -B "$dir" -G Ninja "$@"
  fi
}

# vorplex_phase <name> <command...>: runs the command and, when
# VORPLEX_PHASE_LOG names a file, adds a line
# "<wall seconds>\t<status>\t<name>\t<CPU seconds>" to it (the CPU time of
# the command and of everything it started: what the phase would cost on an
# idle machine, whatever else ran beside it).  Returns the command's status.
vorplex_phase() {
  local name=$1 start=$SECONDS rc=0 cpu0
  shift
  _vorplex_children_cpu
  cpu0=$_vorplex_cpu
  "$@" || rc=$?
  _vorplex_children_cpu
  if [[ -n ${VORPLEX_PHASE_LOG:-} ]]; then
    printf '%d\t%d\t%s\t%d\n' $((SECONDS - start)) "$rc" "$name" $((_vorplex_cpu - cpu0)) >>"$VORPLEX_PHASE_LOG"
  fi
  return $rc
}

# Sets _vorplex_cpu to the user and system seconds of this shell's finished
# children.  (times must run in this shell, not in a command substitution:
# a subshell's own count starts at nothing.)
_vorplex_children_cpu() {
  local file
  file=$(mktemp)
  times >"$file"
  _vorplex_cpu=$(awk 'NR == 2 { s = 0; for (i = 1; i <= 2; i++) { split($i, a, "m"); s += a[1] * 60 + a[2] } printf "%d", s }' "$file")
  rm -f "$file"
}

# vorplex_phase_table <file>: the phases of the file as a table with their
# wall and CPU minutes and seconds.
vorplex_phase_table() {
  local secs rc name cpu total=0 total_cpu=0
  printf '%-44s %8s %9s  %s\n' "phase" "wall" "CPU" "status"
  while IFS=$'\t' read -r secs rc name cpu; do
    cpu=${cpu:-0}
    printf '%-44s %5d:%02d %6d:%02d  %s\n' "$name" $((secs / 60)) $((secs % 60)) $((cpu / 60)) $((cpu % 60)) \
      "$([[ $rc == 0 ]] && echo ok || echo "failed ($rc)")"
    total=$((total + secs))
    total_cpu=$((total_cpu + cpu))
  done <"$1"
  printf '%-44s %5d:%02d %6d:%02d\n' "sum of the phases" $((total / 60)) $((total % 60)) $((total_cpu / 60)) $((total_cpu % 60))
}

# vorplex_configure_sanitizer: configures build/asan, the sanitizer build
# (clang, -O1, AddressSanitizer and UndefinedBehaviorSanitizer, the
# libraries instrumented for libFuzzer so that the fuzz targets link from
# the same objects).
vorplex_configure_sanitizer() {
  CC=clang CXX=clang++ vorplex_configure "$VORPLEX_TOP/build/asan" -DCMAKE_BUILD_TYPE=Debug \
    -DVORPLEX_SANITIZE=ON -DVORPLEX_BUILD_BENCH=OFF
}

# The sanitizers' settings for the tests and the fuzz runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$VORPLEX_TOP/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
