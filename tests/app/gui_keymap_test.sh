# The keyboard map as a person changes it: Help > Shortcut Keys..., pick
# File > Open..., press Ctrl+Shift+O in the key box, Assign, OK.  The key
# opens the file dialog at once and after a restart (the map is read from
# "vorplex.MAC" in the configuration folder); a damaged map is ignored.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
map=$XDG_CONFIG_HOME/vorplex.MAC

open_dialog_shown() {
  "$X11WINDOW" list | cut -d' ' -f2- | grep -qx "$open_title"
}

press_open_key() {
  gui_click "$1" 600 500
  sleep 0.3
  gui_keys ctrl+shift+o
  sleep 1.5
}

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_menu "$wid" 552 10   # Help
gui_keys Up Up Return     # Shortcut Keys...
dlg=$(gui_wait "Keyboard Map" 10)
sleep 0.5
gui_shot "$work/keymap.png" "$dlg"
gui_not_blank "$work/keymap.png" 8
gui_click "$dlg" 55 66     # the row of File > Open...
sleep 0.3
gui_click "$dlg" 185 384   # the key box
sleep 0.3
gui_keys ctrl+shift+o
sleep 0.3
gui_click "$dlg" 309 387   # Assign
sleep 0.5
gui_shot "$work/keymap-assigned.png" "$dlg"
gui_click "$dlg" 495 429   # OK
gui_wait_line "$map" "57601 79 3" 15
open_title=Open
press_open_key "$wid"
open_dialog_shown || { echo "the new key did not open the file dialog"; "$X11WINDOW" list; exit 1; }
gui_keys Escape
sleep 0.5
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]

# After a restart the key still opens the file dialog.
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
press_open_key "$wid"
open_dialog_shown || { echo "the map was not loaded at start-up"; exit 1; }
gui_keys Escape
sleep 0.5
gui_close "$wid"
gui_exit_status 15

# A damaged map leaves the program's own table in force.
echo "Vorplex keyboard map 1
57601 seventy-nine 3" > "$map"
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
press_open_key "$wid"
if open_dialog_shown; then
  echo "a damaged map was used"
  exit 1
fi
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "keyboard map ok"
