#!/usr/bin/env bash
# Opens the shared dialogs from their resource descriptions under a virtual
# X server (the program checks their controls and closes them) and expects
# every screenshot to show more than a blank screen.
#   smoke_dialogs.sh DIALOG_SMOKE SHOT-FOLDER
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
program=$2
shots=$3
rm -rf "$shots"
mkdir -p "$shots"
timeout 60 "$program" "$shots"
for name in save progress editboxask colorselect form; do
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
