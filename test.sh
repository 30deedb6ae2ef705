#!/usr/bin/env bash
# Builds everything (installing missing Debian packages first) and runs
# every test through CTest: once on the optimised build (gcc) and once on
# the sanitizer build (build/asan: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also holds the fuzz targets).  The
# tests of tests/optimised_only.txt (peer runs over a whole corpus whose
# readers the fuzz targets and their own tests cover under the
# sanitizers) run in the optimised pass only.  Exits non-zero on any
# failure.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vorplex_install_packages

jobs=$(nproc)
vorplex_configure "$VORPLEX_TOP/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
vorplex_phase "optimised build (gcc)" cmake --build "$VORPLEX_TOP/build" -j"$jobs"

vorplex_configure_sanitizer
vorplex_phase "sanitizer build (clang)" cmake --build "$VORPLEX_TOP/build/asan" -j"$jobs"

# tests/optimised_only.txt as one regular expression of whole names.
optimised_only=$(sed -e '/^#/d' -e '/^$/d' -e 's/ .*//' -e 's/\./\\./g' "$VORPLEX_TOP/tests/optimised_only.txt" |
  paste -sd'|')
status=0
echo "== tests (optimised build)"
vorplex_phase "tests (optimised build)" \
  ctest --test-dir "$VORPLEX_TOP/build" --output-on-failure -j"$jobs" || status=1
echo "== tests (sanitizer build)"
vorplex_phase "tests (sanitizer build)" \
  ctest --test-dir "$VORPLEX_TOP/build/asan" --output-on-failure -j"$jobs" -E "^(${optimised_only})\$" || status=1
exit $status
