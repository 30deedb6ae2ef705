# The main window as a person sees it: window and File-menu screenshots
# show content; a plain key of the document's table acts in the view's
# window and not in the coordinate box; closing the window ends the
# program with status 0.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4  # the splash window closes itself after 3.5 s
gui_shot "$work/window.png" "$wid"
gui_not_blank "$work/window.png" 16
gui_shot "$work/before.png"
gui_menu "$wid" 18 10   # the File title of the menu bar
sleep 0.7
gui_shot "$work/filemenu.png"
gui_not_blank "$work/filemenu.png" 16
# The open menu changed the screen below the menu bar.
diff=$(compare -metric AE "$work/before.png" "$work/filemenu.png" null: 2>&1 || true)
echo "pixels changed by the open menu: $diff"
if ! [[ "$diff" =~ ^[0-9]+$ && "$diff" -gt 0 ]]; then
  echo "the File menu did not open" >&2
  exit 1
fi
gui_keys Escape
sleep 0.3

# A (Tables > Apertures...) typed in the view opens the aperture table.
gui_click "$wid" 600 500
sleep 0.3
gui_keys a
dlg=$(gui_wait "Apertures..." 10)
gui_shot "$work/apertures.png" "$dlg"
gui_not_blank "$work/apertures.png" 8
gui_keys Escape
sleep 0.5
if "$X11WINDOW" list | grep -q "Apertures\.\.\."; then
  echo "Esc did not close the aperture table" >&2
  exit 1
fi
# The same key typed into the coordinate box is only text.
eval "$(xdotool getwindowgeometry --shell "$wid")"
gui_click "$wid" 30 $((HEIGHT - 11))
sleep 0.3
gui_shot "$work/box-before.png" "$wid"
gui_keys a
sleep 1
gui_shot "$work/box-after.png" "$wid"
if "$X11WINDOW" list | grep -q "Apertures\.\.\."; then
  echo "a plain key in the coordinate box reached the command" >&2
  exit 1
fi
crop="120x24+0+$((HEIGHT - 24))"
convert "$work/box-before.png" -crop "$crop" +repage "$work/box-before-crop.png"
convert "$work/box-after.png" -crop "$crop" +repage "$work/box-after-crop.png"
typed=$(compare -metric AE "$work/box-before-crop.png" "$work/box-after-crop.png" null: 2>&1 || true)
echo "pixels changed in the coordinate box: $typed"
[[ "$typed" =~ ^[0-9]+$ && "$typed" -gt 0 ]]
# Ctrl+N (a key with a modifier, from the toolkit's table) opens CAM2.
gui_click "$wid" 600 500
sleep 0.3
gui_keys ctrl+n
for _ in $(seq 50); do
  [[ "$(xdotool getwindowname "$wid")" == "Vorplex - CAM2" ]] && break
  sleep 0.1
done
[[ "$(xdotool getwindowname "$wid")" == "Vorplex - CAM2" ]] || { echo "Ctrl+N did not open a document" >&2; exit 1; }
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
