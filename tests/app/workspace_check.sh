# The workspace bar worked with xdotool (workspace_check), then the
# program started again: the bar it left floating floats again.
#   (sourced by gui_run.sh)  WORKSPACE_CHECK PROGRAM GERBER-FILE...
check=$1
program=$2
shift 2
mkdir -p "$work/shots"
timeout 120 "$check" "$work/shots" "$@"
profile=$XDG_CONFIG_HOME/Vorplex.ini
grep -q "name=Workspace;" "$profile" || { echo "the bar's layout was not saved" >&2; exit 1; }

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
"$X11WINDOW" list | cut -d' ' -f2- | grep -qx "Project Workspace" ||
  { echo "the workspace bar is not floating after the restart" >&2; exit 1; }
echo "the bar floats again after the restart"
gui_shot "$work/restarted.png"
gui_not_blank "$work/restarted.png" 16
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "workspace ok"
