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
# The work folder's name has no random letters: imported layers are named
# by their file's whole path, and the layer-type detection reads folders
# too, so a random name could give a layer a type by chance.
base=${TMPDIR:-/tmp}
work=
for _ in $(seq 100); do
  candidate=$base/vorplex-gui-$$-$RANDOM
  if mkdir -m 700 "$candidate" 2>/dev/null; then work=$candidate; break; fi
done
[[ -n "$work" ]] || { echo "no work folder under $base" >&2; exit 1; }
trap '[[ -n "${KEEP_WORK:-}" ]] || rm -rf "$work"' EXIT
export work
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
source "$(dirname "$0")/gui_lib.sh"
gui_openbox
source "$script"
