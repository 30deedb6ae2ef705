# File > Import > Drill... as a person uses it, into a board opened from its
# Gerber files: the drill file states its number format (";FILE_FORMAT=2:4",
# "INCH,TZ"), the import dialog proposes it, OK, and the saved database
# holds the holes on the board's pads.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE BOARD-FOLDER NAME HOLES-ON-PADS
program=$1
camdrive=$2
board=$3
name=$4
holes_on_pads=$5

printf '[PrefGeneral]\nTextViewer=true\n' > "$XDG_CONFIG_HOME/Vorplex.ini"
cd "$work"
gui_start "$program" "$board/$name.cmp" "$board/$name.sol" "$board/$name.gko"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4   # the splash window closes itself after 3.5 s
gui_keys alt+f
gui_wait_menus 1
gui_keys i
gui_wait_menus 2
gui_keys d   # &Drill...
gui_wait "Select Drill File(s) - use Shift or Ctrl for multiple files" 15 >/dev/null
sleep 0.5
gui_keys ctrl+l
sleep 0.3
gui_type "$board/$name.drd"
gui_keys Return
dlg=$(gui_wait "Import Drill Data..." 20)
sleep 1
gui_shot "$work/drill-dialog.png" "$dlg"
gui_not_blank "$work/drill-dialog.png" 8
# The dialog's summary shows the proposal: "2.4 Leading Abs Inch".  OK, at
# its place at the bottom left (Return would press the focused Units...).
eval "$(xdotool getwindowgeometry --shell "$dlg")"
gui_click "$dlg" $((WIDTH * 29 / 100)) $((HEIGHT * 88 / 100))
gui_wait_gone "Import Drill Data..." 20
sleep 2

gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys Return   # Yes
gui_wait "Save As" 15 >/dev/null
sleep 0.5
gui_keys ctrl+a
gui_type "$work/board.cam"
gui_keys Return
gui_exit_status 20
[[ "$exit_status" == 0 ]]
"$camdrive" import --into "$work/board.cam" --dump > "$work/all.txt"
# Layers 1-3 are the Gerber files in the order given, 4 the drill file.
for layer in 1 2 3 4; do awk -v l=$layer '$1 == l' "$work/all.txt" > "$work/layer$layer.txt"; done
/usr/bin/python3 "$holes_on_pads" "$work/layer4.txt" "$work/layer3.txt" "$work/layer1.txt" "$work/layer2.txt"
echo "drill format ok"
