# View > Toolbars...: the "Customize" dialog shows or hides each toolbar;
# a hidden bar stays hidden after a restart.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
profile=$XDG_CONFIG_HOME/Vorplex.ini
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_shot "$work/before.png" "$wid"
gui_menu "$wid" 103 10    # View
gui_keys Down Down Return  # Toolbars...
dlg=$(gui_wait "Customize" 10)
sleep 0.5
gui_click "$dlg" 31 112    # the box of "Layers"
sleep 0.3
gui_click "$dlg" 157 240   # OK
sleep 1
gui_shot "$work/after.png" "$wid"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
echo "pixels changed by hiding the bar: $changed"
[[ "$changed" =~ ^[0-9]+$ && "$changed" -gt 0 ]]
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
grep -qx "Bar59400=0" "$profile" || { echo "the hidden bar was not saved"; cat "$profile"; exit 1; }
grep -qx "Bar59392=1" "$profile"
# Started again, the bar stays hidden, and closing saves it hidden again.
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_close "$wid"
gui_exit_status 15
grep -qx "Bar59400=0" "$profile"
echo "toolbars ok"
