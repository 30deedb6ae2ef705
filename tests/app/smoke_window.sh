#!/usr/bin/env bash
# Starts the program under a virtual X server, waits for its main window,
# asks it to close and expects a clean exit.
#   smoke_window.sh PROGRAM X11WINDOW [SCREENSHOT.png]
set -euo pipefail
if [[ "${1:-}" != "--inner" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$@"
fi
program=$2
helper=$3
shot=${4:-}
# A settings folder of its own, so no profile of the machine's user is read
# or written.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
inner() {
  "$program" &
  local pid=$!
  local wid
  if ! wid=$("$helper" wait "Vorplex - CAM1" 30); then
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  if [[ -n "$shot" ]]; then
    sleep 0.5
    import -window root "$shot"
  fi
  "$helper" close "$wid"
  local status=0
  # The window must go away and the program end by itself.
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "program did not exit after its window was closed" >&2
    kill "$pid"
    return 1
  fi
  wait "$pid" || status=$?
  echo "exit status $status"
  return $status
}
inner
