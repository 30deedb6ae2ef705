#!/usr/bin/env bash
# Builds everything (installing missing Debian packages first) and runs
# every test through CTest: once on the optimised build and once on a
# debug build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vorplex_install_packages

jobs=$(nproc)
vorplex_configure "$VORPLEX_TOP/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$VORPLEX_TOP/build" -j"$jobs"

vorplex_configure "$VORPLEX_TOP/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVORPLEX_SANITIZE=ON \
  -DVORPLEX_BUILD_BENCH=OFF
cmake --build "$VORPLEX_TOP/build/asan" -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$VORPLEX_TOP/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== tests (optimised build)"
ctest --test-dir "$VORPLEX_TOP/build" --output-on-failure -j"$jobs" || status=1
echo "== tests (sanitizer build)"
ctest --test-dir "$VORPLEX_TOP/build/asan" --output-on-failure -j"$jobs" || status=1
exit $status
