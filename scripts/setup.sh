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
# VORPLEX_PHASE_LOG names a file, adds a line "<seconds>\t<status>\t<name>"
# to it.  Returns the command's status.
vorplex_phase() {
  local name=$1 start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  if [[ -n ${VORPLEX_PHASE_LOG:-} ]]; then
    printf '%d\t%d\t%s\n' $((SECONDS - start)) "$rc" "$name" >>"$VORPLEX_PHASE_LOG"
  fi
  return $rc
}

# vorplex_phase_table <file>: the phases of the file as a table with their
# minutes and seconds.
vorplex_phase_table() {
  local secs rc name total=0
  printf '%-44s %8s  %s\n' "phase" "time" "status"
  while IFS=$'\t' read -r secs rc name; do
    printf '%-44s %4d:%02d  %s\n' "$name" $((secs / 60)) $((secs % 60)) "$([[ $rc == 0 ]] && echo ok || echo "failed ($rc)")"
    total=$((total + secs))
  done <"$1"
  printf '%-44s %4d:%02d\n' "sum of the phases" $((total / 60)) $((total % 60))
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
