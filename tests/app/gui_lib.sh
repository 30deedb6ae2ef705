# Shared steps of the GUI tests: a virtual X server with openbox, the
# program started as ./run.sh starts it (the built binary with the given
# files), xdotool for a person's keys and clicks, screenshots checked for
# content.  Source it from a test script that was started by gui_run.
#   gui_start PROGRAM ARGS...   starts the program (PID in $app_pid)
#   gui_wait TITLE [SECONDS]    waits for a window with exactly that title,
#                               prints its id
#   gui_close WID               asks the window to close (as the title
#                               bar's close button does)
#   gui_exit_status [SECONDS]   waits for the program to end; its status in
#                               $exit_status (124 when it had to be killed)
#   gui_shot FILE [WID]         screenshot of the screen or one window
#   settled_shot FILE           screenshot once the screen stays the same
#   gui_not_blank FILE [MIN]    fails unless FILE has at least MIN colours
#   gui_menu WID X Y            clicks a title of the menu bar and waits
#                               until its menu is shown
#   gui_wait_menus COUNT        waits until COUNT menus are open (a
#                               submenu makes two)

set -euo pipefail

gui_helper=${X11WINDOW:?X11WINDOW must name the x11window helper}
app_pid=

gui_openbox() {
  # A loaded machine may need a while, or a second try.
  for attempt in 1 2; do
    openbox --sm-disable >/dev/null 2>&1 &
    local wm=$!
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null || true
  done
  echo "openbox did not start" >&2
  return 1
}

# Waits until no shown window has the title (at most SECONDS).
gui_wait_gone() {
  for _ in $(seq $((${2:-10} * 10))); do
    "$gui_helper" list | cut -d' ' -f2- | grep -qxF "$1" || return 0
    sleep 0.1
  done
  echo "window \"$1\" is still there" >&2
  return 1
}

# Waits until FILE holds the whole line LINE (at most SECONDS).
gui_wait_line() {
  for _ in $(seq $((${3:-10} * 10))); do
    grep -qxF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no line \"$2\" in $1" >&2
  cat "$1" >&2 || true
  return 1
}

gui_start() {
  "$@" >"$work/stdout.txt" 2>"$work/stderr.txt" &
  app_pid=$!
}

gui_wait() {
  "$gui_helper" wait "$1" "${2:-30}"
}

gui_close() {
  "$gui_helper" close "$1"
}

gui_exit_status() {
  local limit=${1:-15}
  for _ in $(seq $((limit * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  exit_status=0
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "program still running" >&2
    kill "$app_pid"
    wait "$app_pid" || true
    exit_status=124
    return 0
  fi
  wait "$app_pid" || exit_status=$?
  echo "exit status $exit_status"
}

gui_shot() {
  if [[ -n "${2:-}" ]]; then
    import -window "$2" "$1"
  else
    import -window root "$1"
  fi
}

# Photographs a window that has just mapped, again until it shows at least
# MIN colours or 5 s have passed (a loaded machine may map it before it is
# painted); then checks the last shot as gui_not_blank does.
gui_shot_painted() {
  local file=$1 window=$2 min=${3:-8} colours i
  for ((i = 0; i < 25; i++)); do
    gui_shot "$file" "$window"
    colours=$(identify -format '%k' "$file")
    ((colours >= min)) && break
    sleep 0.2
  done
  gui_not_blank "$file" "$min"
}

# Waits until two screenshots a second apart are the same (the paint is
# over); leaves the last in FILE.
settled_shot() {  # FILE
  local prev="$work/settle.png"
  gui_shot "$prev"
  for _ in $(seq 40); do
    sleep 1
    gui_shot "$1"
    [[ $(compare -metric AE "$prev" "$1" null: 2>&1 || true) == 0 ]] && return 0
    cp "$1" "$prev"
  done
  echo "the screen did not settle" >&2
  return 1
}

gui_not_blank() {
  local colours
  colours=$(identify -format '%k' "$1")
  if ((colours < ${2:-8})); then
    echo "screenshot $1 is blank ($colours colours)" >&2
    return 1
  fi
  echo "$(basename "$1"): $colours colours"
}

# Clicks at a point of a window (window coordinates).
gui_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# A loaded machine may take seconds to show a menu; keys sent before it is
# shown would go to the window underneath.
gui_wait_menus() {  # COUNT [SECONDS]
  "$gui_helper" menus "$1" "${2:-15}"
  sleep 0.3
}

gui_menu() {  # WID X Y
  gui_click "$1" "$2" "$3"
  gui_wait_menus 1
}

gui_keys() {
  xdotool key --clearmodifiers "$@"
}

gui_type() {
  xdotool type --delay 20 "$1"
}
