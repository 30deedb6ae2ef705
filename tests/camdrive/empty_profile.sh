#!/usr/bin/env bash
# camdrive on a fresh machine: an empty profile gets the program folder
# (with its trailing '/') before the first document, so nothing asks for
# the root folder.
#   empty_profile.sh CAMDRIVE GERBER-FILE
set -euo pipefail
camdrive=$1
gerber=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work
"$camdrive" import "$gerber" --save "$work/board.cam" > /dev/null 2> "$work/err.txt"
folder=$(dirname "$(readlink -f "$camdrive")")/
grep -qxF "Path=$folder" "$work/Vorplex.ini" || { echo "no program folder in the profile"; cat "$work/Vorplex.ini"; exit 1; }
if grep -q "Root Directory" "$work/err.txt"; then
  echo "camdrive asked for the root folder"
  exit 1
fi
"$camdrive" cam-info "$work/board.cam" > /dev/null 2>> "$work/err.txt"
if grep -q "Root Directory" "$work/err.txt"; then
  echo "camdrive asked for the root folder"
  exit 1
fi
echo "program folder written"
