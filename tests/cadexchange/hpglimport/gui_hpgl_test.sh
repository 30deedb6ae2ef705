# File > Import > HPGL/HPGL2... as a person uses it: the file chooser with
# a typed path, the Import HPGL/HPGL2 dialog (its screenshot not blank),
# OK; the plot lands on a layer named with its path, which Tables >
# Layers then lists, and the saved document holds the plot's tracks.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE
program=$1
camdrive=$2
printf 'IN;SP1;PU0,0;PD2032,0,2032,1016,0,1016,0,0;PU1016,508;CI254;\n' > "$work/square.plt"

gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4  # the splash window closes itself after 3.5 s

# Tables > Layers... of the empty document, to compare with.
layers_shot() {  # FILE
  gui_menu "$wid" 433 10   # Tables
  gui_keys Down Down Return # Layers...
  local dlg
  dlg=$(gui_wait "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" 15)
  sleep 1
  gui_shot "$1" "$dlg"
  gui_keys Escape
  gui_wait_gone "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" 10
}
layers_shot "$work/layers-before.png"

gui_menu "$wid" 18 10    # File
gui_click "$wid" 70 161   # Import
sleep 0.3
gui_keys Right
gui_wait_menus 2
gui_click "$wid" 312 262  # HPGL/HPGL2...
gui_wait "Select Hpgl/Hpgl2 File(s) - use Shift or Ctrl for multiple files" 15 >/dev/null
sleep 0.5
gui_keys ctrl+l
sleep 0.3
gui_type "$work/square.plt"
gui_keys Return
dlg=$(gui_wait "Import HPGL/HPGL2..." 15)
sleep 1
gui_shot "$work/hpgl-dialog.png" "$dlg"
gui_not_blank "$work/hpgl-dialog.png" 8
gui_keys Return   # OK
gui_wait_gone "Import HPGL/HPGL2..." 10
sleep 2

layers_shot "$work/layers-after.png"
differ=$(compare -metric AE "$work/layers-before.png" "$work/layers-after.png" null: 2>&1 || true)
echo "layer table: $differ pixels changed by the import"
[[ "$differ" != 0 ]]

# Save it and look inside.
gui_menu "$wid" 18 10    # File
gui_click "$wid" 45 110   # Save: a new document asks for its name
gui_wait "Save As" 15 >/dev/null
sleep 0.5
gui_keys ctrl+a
gui_type "$work/plot.cam"
gui_keys Return
sleep 2
"$camdrive" cam-info "$work/plot.cam" > "$work/plot.txt"
cat "$work/plot.txt"
# Four sides and the circle, on layer 1 named with the plot's path.
grep -qxF "layer 1 \"$work/square.plt\" type \"\" objects 5" "$work/plot.txt"
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "hpgl gui ok"
