#!/bin/sh
# Builds the drawing-reader fuzz target with clang's libFuzzer and the
# address and undefined-behaviour sanitizers.
# Usage: build.sh [OUTPUT] [SOURCE_ROOT]
# SOURCE_ROOT is the tree to build from (this repository by default), for
# example a tree written by `git archive HEAD drawingreader tests`.
set -e
root=${2:-$(cd "$(dirname "$0")/../../.." && pwd)}
out=${1:-$root/build-drawingreader-fuzz/fuzz_drawing}
objs=$(dirname "$out")/objs
mkdir -p "$objs"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I$root"
sources="$(find "$root/drawingreader" -name '*.cpp' | sort) $root/tests/drawingreader_fuzz/walk.cpp
$root/tests/drawingreader_fuzz/fuzz/fuzz_drawing.cpp"
# One object per source, built in parallel.
for src in $sources; do
  echo "$src"
done | xargs -P "$(nproc)" -I{} sh -c \
  'o="$1/$(echo "$2" | sed "s|^$3/||; s|/|_|g").o"; clang++ $4 -DTOLVEX_BUILDING -c "$2" -o "$o"' \
  sh "$objs" {} "$root" "$flags"
clang++ -fsanitize=fuzzer,address,undefined "$objs"/*.o -o "$out"
echo "$out"
