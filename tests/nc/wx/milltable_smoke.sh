#!/usr/bin/env bash
# Runs the Tool Table smoke program (or another NC dialog's) under a
# virtual X server with openbox (focus and typing as on a desktop) and
# expects its screenshot to show more than a blank screen.
#   milltable_smoke.sh PROGRAM SHOT-FOLDER [SCREENSHOT, default milltable.png] [MIN-COLOURS, default 8]
# (the main window alone shows some 400 colours: a dialog over it, more)
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
program=$2
shots=$3
rm -rf "$shots"
mkdir -p "$shots"
wm=""
if command -v openbox > /dev/null; then
  openbox --sm-disable > "$shots/openbox.log" 2>&1 &
  wm=$!
  sleep 1
else
  echo "openbox is not installed (scripts/packages.txt)" >&2
  exit 1
fi
status=0
timeout 90 "$program" "$shots" || status=$?
kill "$wm" 2> /dev/null || true
wait "$wm" 2> /dev/null || true
if (( status != 0 )); then
  exit "$status"
fi
shot="$shots/${4:-milltable.png}"
if [[ ! -s "$shot" ]]; then
  echo "no screenshot $shot" >&2
  exit 1
fi
colours=$(identify -format '%k' "$shot")
if (( colours < ${5:-8} )); then
  echo "screenshot $shot is blank ($colours colours)" >&2
  exit 1
fi
echo "$(basename "$shot" .png): $colours colours"
