# File > Export > DXF... as a person uses it: on a document of two Gerber
# files the Export DXF dialog opens with both layers chosen; a D-code
# filter typed, the second layer taken out of the choice and Save...
# pressed, the file dialog answered: the file written equals what
# `camdrive export-dxf` writes with the same options.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE GERBER-A GERBER-B
program=$1
camdrive=$2
cp "$3" "$work/a.gbr"
cp "$4" "$work/b.gbr"

gui_start "$program" "$work/a.gbr" "$work/b.gbr"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4  # the splash window closes itself after 3.5 s

# File > Export > DXF...
gui_menu "$wid" 18 10
gui_keys Down Down Down Down Down Down Down Right
gui_wait_menus 2
gui_keys Down Return
dlg=$(gui_wait "Export DXF..." 15)
sleep 1
gui_shot "$work/export-dxf.png" "$dlg"
gui_not_blank "$work/export-dxf.png" 8

# The list has the focus: its second entry out of the choice (the
# cursor moved with Ctrl, the entry toggled with Ctrl+Space).
gui_keys ctrl+Down ctrl+space
sleep 0.3
# To the filter: past the radio group.
gui_keys Tab Tab
sleep 0.3
gui_type "130-140"
sleep 0.3
gui_keys Tab   # leaves the filter
sleep 0.3
gui_keys Return   # Save...
gui_wait "Save As" 15 >/dev/null
sleep 0.5
gui_keys ctrl+a
gui_type "$work/board.dxf"
sleep 1   # the name field's completion settles
gui_keys Return
for _ in $(seq 100); do
  [[ -s "$work/board.dxf" ]] && break
  sleep 0.1
done
[[ -s "$work/board.dxf" ]]
sleep 1

"$camdrive" export-dxf "$work/a.gbr" "$work/b.gbr" --out "$work/camdrive.dxf" --trace 0 --explode 1 \
  --layers 1 --filter 130-140 > "$work/counts.txt"
cat "$work/counts.txt"
if ! cmp "$work/board.dxf" "$work/camdrive.dxf"; then
  diff <(tr -d '\r' < "$work/board.dxf") <(tr -d '\r' < "$work/camdrive.dxf") | head -40 >&2
  exit 1
fi
grep -q "^layer a:" "$work/counts.txt"
! grep -q "^layer b:" "$work/counts.txt"
# The filter took flashes out.
"$camdrive" export-dxf "$work/a.gbr" --out "$work/all.dxf" --trace 0 > "$work/all.txt"
filtered=$(grep -o "INSERT [0-9]*" "$work/counts.txt")
all=$(grep -o "INSERT [0-9]*" "$work/all.txt")
echo "flashes written: $filtered of $all"
((${filtered#INSERT } < ${all#INSERT }))

gui_close "$wid"
ask=$(gui_wait "Vorplex" 10)
gui_keys alt+n   # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "dxf export gui ok"
