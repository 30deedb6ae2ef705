#!/usr/bin/env bash
# Runs the drill tool dialogs' smoke program through milltable_smoke.sh
# (virtual display, openbox, the last screenshot checked), then expects the
# other two dialogs' screenshots to show more than the main window alone
# (some 400 colours; a dialog over it, over 1,000).
#   drilltools_smoke.sh MILLTABLE_SMOKE_SH PROGRAM SHOT-FOLDER
set -euo pipefail
"$1" "$2" "$3" createfab.png 1000
for shot in milladd drilltext; do
  file="$3/$shot.png"
  if [[ ! -s "$file" ]]; then
    echo "no screenshot $file" >&2
    exit 1
  fi
  colours=$(identify -format '%k' "$file")
  if (( colours < 1000 )); then
    echo "screenshot $file is blank ($colours colours)" >&2
    exit 1
  fi
  echo "$shot: $colours colours"
done
