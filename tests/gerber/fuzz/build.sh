#!/bin/sh
# Builds the Gerber block fuzz target with clang's libFuzzer and the address
# and undefined-behaviour sanitizers.  Usage: build.sh [OUTPUT]
set -e
root=$(cd "$(dirname "$0")/../../.." && pwd)
out=${1:-$root/build-gerber-fuzz/fuzz_gerber_blocks}
mkdir -p "$(dirname "$out")"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/tests/gerber/fuzz/fuzz_gerber_blocks.cpp" \
  $(ls "$root"/gerber/*.cpp | grep -v -e docimport.cpp -e docmembers.cpp) \
  "$root/platform/format.cpp" "$root/platform/strings.cpp" "$root/platform/paths.cpp" \
  "$root/platform/profile.cpp" "$root/platform/textviewer.cpp" "$root"/platform/ui/*.cpp \
  -o "$out"
echo "$out"
