#!/usr/bin/env bash
# Runs one GUI test script under xvfb-run with openbox and a fresh
# configuration folder.
#   gui_run.sh X11WINDOW SCRIPT ARGS...
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
shift
export X11WINDOW=$1
script=$2
shift 2
work=$(mktemp -d)
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
export work
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
source "$(dirname "$0")/gui_lib.sh"
gui_openbox
source "$script"
