#!/usr/bin/env bash
# Runs a toolkit smoke program under a virtual X server with a window
# manager, then expects each named screenshot to show more than a blank
# screen.
#   under_wm.sh PROGRAM SHOT-FOLDER NAME...
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
program=$2
shots=$3
shift 3
rm -rf "$shots"
mkdir -p "$shots"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
timeout 90 "$program" "$shots"
for name in "$@"; do
  shot="$shots/$name.png"
  if [[ ! -s "$shot" ]]; then
    echo "no screenshot $shot" >&2
    exit 1
  fi
  colours=$(identify -format '%k' "$shot")
  if (( colours < 8 )); then
    echo "screenshot $shot is blank ($colours colours)" >&2
    exit 1
  fi
  echo "$name: $colours colours"
done
