#!/usr/bin/env bash
# Runs the aperture dialogs smoke program under a virtual X server with a
# window manager and expects every screenshot to show more than a blank
# screen.
#   smoke_aperture_dialogs.sh PROGRAM SHOT-FOLDER
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
program=$2
shots=$3
rm -rf "$shots"
mkdir -p "$shots"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 0.5
timeout 60 "$program" "$shots"
for name in special apertures openapt aptwiz aptwiz_menu; do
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
