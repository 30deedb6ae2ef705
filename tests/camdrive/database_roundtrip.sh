#!/usr/bin/env bash
# Imports a real Gerber file, saves the database, lists it, loads and saves
# it again and expects the same bytes; a missing file must fail.
#   database_roundtrip.sh CAMDRIVE GERBER-FILE
set -euo pipefail
camdrive=$1
gerber=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work

"$camdrive" import "$gerber" --save "$work/board.cam" > "$work/import.txt"
cat "$work/import.txt"
[[ -s "$work/board.cam" ]] || { echo "no database written"; exit 1; }

"$camdrive" cam-info "$work/board.cam" > "$work/info.txt"
grep -q "$(basename "$gerber")" "$work/info.txt" || { echo "the layer is not listed"; cat "$work/info.txt"; exit 1; }

"$camdrive" cam-copy "$work/board.cam" "$work/copy.cam"
cmp "$work/board.cam" "$work/copy.cam"

if "$camdrive" cam-info "$work/missing.cam" 2> "$work/err.txt"; then
  echo "a missing database was reported as read"
  exit 1
fi
head -c 10 "$work/board.cam" > "$work/short.cam"
if "$camdrive" cam-copy "$work/short.cam" "$work/short-copy.cam" 2> "$work/err2.txt"; then
  echo "a truncated database was reported as read"
  exit 1
fi
echo "round trip ok"
