# The main window as a person sees it: window and File-menu screenshots
# show content, and closing the window ends the program with status 0.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4  # the splash window closes itself after 3.5 s
gui_shot "$work/window.png" "$wid"
gui_not_blank "$work/window.png" 16
gui_shot "$work/before.png"
gui_click "$wid" 18 10   # the File title of the menu bar
sleep 1
gui_shot "$work/filemenu.png"
gui_not_blank "$work/filemenu.png" 16
# The open menu changed the screen below the menu bar.
diff=$(compare -metric AE "$work/before.png" "$work/filemenu.png" null: 2>&1 || true)
echo "pixels changed by the open menu: $diff"
if [[ "$diff" == "0" ]]; then
  echo "the File menu did not open" >&2
  exit 1
fi
gui_keys Escape
sleep 0.3
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
