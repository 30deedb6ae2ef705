# A toolbar the user moved stays where it was put across a restart: the
# "File" toolbar is dragged by its gripper off the dock, the program is
# closed and started again, and the bar is still floating where it was.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
profile=$XDG_CONFIG_HOME/Vorplex.ini

# The state of the "File" toolbar in the saved layout: "floating X Y" or
# "docked".
file_bar_state() {
  python3 - "$profile" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
m = re.search(r"name=Bar59392;[^|]*", text)
if not m:
    print("missing"); sys.exit()
fields = dict(f.split("=", 1) for f in m.group(0).split(";") if "=" in f)
state = int(fields["state"])
print("floating %s %s" % (fields["floatx"], fields["floaty"]) if state & 1 else "docked")
PY
}

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
# The gripper of the first toolbar, at the left end of the first bar row.
xdotool mousemove --window "$wid" 5 36 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$wid" $((5 + step * 60)) $((36 + step * 50))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
first=$(file_bar_state)
echo "after the move: $first"
[[ "$first" == floating* ]]

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_shot "$work/restarted.png"
gui_not_blank "$work/restarted.png" 16
# The floating bar is a window of its own again.
"$X11WINDOW" list | cut -d' ' -f2- | grep -qx "File" || { echo "the File toolbar is not floating after the restart" >&2; exit 1; }
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
second=$(file_bar_state)
echo "after the restart: $second"
[[ "$second" == "$first" ]]
