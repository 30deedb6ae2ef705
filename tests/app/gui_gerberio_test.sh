# Opening Gerber files as a person does: two Gerber files and an AUTOVIEW
# file on the command line make one document with both files and one with
# the layers the AUTOVIEW file lists (Tables > Layers... shows them); the
# Import Gerber, Quick Load, export and Import/Export preference dialogs
# and the dialogs these open come up from their menus and buttons and go
# again with Esc; on exit both documents are saved and camdrive reads
# their layers back.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE GERBER-A GERBER-B BOARD-FOLDER
program=$1
camdrive=$2
cp "$3" "$work/a.gbr"
cp "$4" "$work/b.gbr"
mkdir -p "$work/board"
for ext in cmp sol plc; do cp "$5/arduino-uno.$ext" "$work/board/"; done
printf '1\n2\n4\n0\n%s\n%s\n%s\n' "$work/board/arduino-uno.cmp" "$work/board/arduino-uno.sol" \
  "$work/board/arduino-uno.plc" >"$work/autoview"
cd "$work/board"  # Quick Load starts in the current folder

gui_start "$program" "$work/a.gbr" "$work/b.gbr" "$work/autoview"
wid=$(gui_wait "Vorplex - CAM2" 60)
sleep 4  # the splash window closes itself after 3.5 s

# Opens the File menu and presses KEYS in it (the arrows pass over
# separators and disabled items).
file_menu() {
  gui_menu "$wid" 18 10
  gui_keys "$@"
}
# Waits for the dialog TITLE, photographs it as NAME, checks the picture
# and closes the dialog with Esc.
dialog_shot() {  # TITLE NAME [MIN-COLOURS]
  local dlg
  dlg=$(gui_wait "$1" 15)
  sleep 1
  gui_shot "$work/$2.png" "$dlg"
  gui_not_blank "$work/$2.png" "${3:-8}"
  echo "$dlg"
}

# Tables > Layers... of the AUTOVIEW document.
gui_menu "$wid" 18 10
gui_keys Right Right Right Right Right Right Right Right
sleep 0.5
gui_keys Down Down Return
dialog_shot "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" layers >/dev/null
gui_keys Escape
gui_wait_gone "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)" 10

# File > Import > Gerber...: the files, then the Import Gerber dialog;
# Cancel there imports nothing.
file_menu Down Down Down Down Down Down Right Down Down Down Return  # Import > Gerber...
gui_wait "Select Gerber File(s) - use Shift or Ctrl for multiple files" 15 >/dev/null
sleep 0.5
gui_keys ctrl+l
sleep 0.3
gui_type "$work/a.gbr"
sleep 1  # the location field's completion settles first
gui_keys Return
dialog_shot "Import Gerber files..." import-gerber >/dev/null
gui_keys alt+o  # Load Options...
dialog_shot "Import Gerber Options..." import-options >/dev/null
gui_keys Escape
gui_wait_gone "Import Gerber Options..." 10
gui_keys Escape
gui_wait_gone "Import Gerber files..." 10

# File > Import > Gerber Quick Load...
file_menu Down Down Down Down Down Down Right Return  # Import > Gerber Quick Load...
dialog_shot "Gerber Quick Load..." quick-load >/dev/null
gui_keys Escape
gui_wait_gone "Gerber Quick Load..." 10

# File > Export > Gerber...
file_menu Down Down Down Down Down Down Down Right Down Down Return  # Export > Gerber...
dialog_shot "Export Gerber Data..." export-gerber >/dev/null
gui_keys Escape
gui_wait_gone "Export Gerber Data..." 10

# File > Preferences > Import/Export, with its advanced export options.
file_menu Down Down Down Down Down Down Down Down Down Down Right Down Down Down Return  # Preferences > Import/Export
dialog_shot "Import/Export Preferences..." import-export >/dev/null
gui_keys alt+a  # Advanced Options... of the export
dialog_shot "Advanced Gerber Options..." export-options >/dev/null
gui_keys Escape
gui_wait_gone "Advanced Gerber Options..." 10
gui_keys Escape
gui_wait_gone "Import/Export Preferences..." 10

# Exit: both documents are asked for and saved.
gui_close "$wid"
for name in first second; do
  gui_wait "Vorplex" 10 >/dev/null
  sleep 0.5
  gui_keys Return  # Yes
  gui_wait "Save As" 15 >/dev/null
  sleep 0.5
  gui_keys ctrl+a
  gui_type "$work/$name.cam"
  gui_keys Return
  sleep 1
done
gui_exit_status 15
[[ "$exit_status" == 0 ]]
cat "$work/stderr.txt" >&2 || true
"$camdrive" cam-info "$work/first.cam" >"$work/first.txt"
"$camdrive" cam-info "$work/second.cam" >"$work/second.txt"
cat "$work/first.txt" "$work/second.txt"
# One document holds a.gbr and b.gbr, the other the three AUTOVIEW files.
both=$(grep -l "a.gbr" "$work/first.txt" "$work/second.txt")
[[ $(echo "$both" | wc -l) == 1 ]]
grep -q "b.gbr" "$both"
other=$(grep -L "a.gbr" "$work/first.txt" "$work/second.txt")
for ext in cmp sol plc; do grep -q "arduino-uno.$ext" "$other"; done
echo "gerber files ok"
