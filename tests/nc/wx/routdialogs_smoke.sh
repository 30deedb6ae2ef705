#!/usr/bin/env bash
# The rout dialogs' smoke program under a virtual X server with openbox;
# every screenshot must show more than a blank screen.
#   routdialogs_smoke.sh PROGRAM SHOT-FOLDER
set -euo pipefail
here=$(dirname "$0")
"$here/milltable_smoke.sh" "$1" "$2" toolpath.png
for shot in routoptions millauto mill; do
  file="$2/$shot.png"
  if [[ ! -s "$file" ]]; then
    echo "no screenshot $file" >&2
    exit 1
  fi
  colours=$(identify -format '%k' "$file")
  if (( colours < 8 )); then
    echo "screenshot $file is blank ($colours colours)" >&2
    exit 1
  fi
  echo "$shot: $colours colours"
done
