# File > Import > DXF/DWG... as a person uses it: the menu by its keys, the
# drawing's path typed into the file chooser, Skip Wizard, the import
# dialog's grid with the drawing's layers, one switched off with a click on
# its box, OK; Tables > Layers... then shows the layers, and the saved
# database holds the layer switched on with its objects and not the other.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE DRAWING
program=$1
camdrive=$2
drawing=$3
name=$(basename "$drawing")

# Reports would open a viewer: the profile names one that does nothing.
printf '[PrefGeneral]\nTextViewer=true\n' > "$XDG_CONFIG_HOME/Vorplex.ini"

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4   # the splash window closes itself after 3.5 s
gui_keys alt+f
sleep 1
gui_keys i
sleep 0.5
gui_keys x   # D&XF/DWG...
gui_wait "Open" 15 >/dev/null
sleep 0.5
gui_keys ctrl+l
sleep 0.3
gui_type "$drawing"
gui_keys Return

wiz=$(gui_wait "DXF/DWG Import Wizard..." 20)
sleep 1
gui_shot "$work/wizard.png" "$wiz"
gui_not_blank "$work/wizard.png" 8
gui_keys alt+s   # &Skip Wizard:
sleep 0.3
gui_keys Return  # OK
dlg=$(gui_wait "Import DXF/DWG - $name" 20)
sleep 1.5
gui_shot "$work/import-dialog.png" "$dlg"
gui_not_blank "$work/import-dialog.png" 8
eval "$(xdotool getwindowgeometry --shell "$dlg")"
echo "import dialog ${WIDTH}x${HEIGHT}"
# The second layer (DEFPOINTS) switched off with a click on its box (the
# first click makes the cell current, the second toggles it).
gui_click "$dlg" 22 100
sleep 0.8
gui_click "$dlg" 22 100
sleep 0.8
gui_shot "$work/layer-off.png" "$dlg"
# OK, at its place in the dialog's right column near the bottom.
gui_click "$dlg" $((WIDTH * 72 / 100)) $((HEIGHT * 85 / 100))
gui_wait_gone "Import DXF/DWG - $name" 30
echo "imported $name"

# Tables > Layers...
sleep 1
gui_shot "$work/imported.png"
gui_not_blank "$work/imported.png" 8
gui_menu "$wid" 432 10   # Tables
gui_keys Down Down Return # Layers...
layers=$(gui_wait "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" 15)
sleep 1
gui_shot "$work/layers.png" "$layers"
gui_not_blank "$work/layers.png" 8
gui_keys Escape
gui_wait_gone "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" 10

# The database as saved on the way out.
gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys Return   # Yes
gui_wait "Save As" 15 >/dev/null
sleep 0.5
gui_keys ctrl+a
gui_type "$work/drawing.cam"
gui_keys Return
gui_exit_status 20
[[ "$exit_status" == 0 ]]
"$camdrive" cam-info "$work/drawing.cam" > "$work/drawing.txt"
cat "$work/drawing.txt"
grep -q '^layer 1 "0" type ".*" objects [1-9]' "$work/drawing.txt"
if grep -q 'DEFPOINTS' "$work/drawing.txt"; then
  echo "the layer switched off was imported" >&2
  exit 1
fi
echo "dxf import ok"
