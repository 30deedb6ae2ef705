# Opening files as a person does: a database written by camdrive opens
# from the command line and again from the recent-file list; two Gerber
# files on the command line make one document with both layers, and Exit
# asks to save it; a damaged database on the command line shows its
# message and ends start-up with status 1, and through File > Open it
# leaves the open document as it was.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE GERBER-A GERBER-B
program=$1
camdrive=$2
cp "$3" "$work/a.gbr"
cp "$4" "$work/b.gbr"

"$camdrive" import "$work/a.gbr" --save "$work/board.cam" >/dev/null
[[ -s "$work/board.cam" ]]

# 1. The database from the command line.
gui_start "$program" "$work/board.cam"
wid=$(gui_wait "Vorplex - board.cam")
sleep 4
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
grep -q "File1=$work/board.cam" "$XDG_CONFIG_HOME/Vorplex.ini"

# 2. The same database from the recent-file list of the File menu.
gui_start "$program"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_menu "$wid" 18 10
gui_keys Up Up Return   # the entry above Exit
gui_wait "Vorplex - board.cam" 20 >/dev/null
echo "opened from the recent-file list"

# 3. A damaged database through File > Open: its message, and the open
#    document stays as it was.
head -c 300 "$work/board.cam" > "$work/broken.cam"
gui_menu "$wid" 18 10
gui_keys Down Down Return   # Open...
gui_wait "Open" 15 >/dev/null
sleep 0.5
gui_keys ctrl+l
sleep 0.3
gui_type "$work/broken.cam"
gui_keys Return
box=$(gui_wait "Vorplex" 20)
gui_shot_painted "$work/open-message.png" "$box" 4
gui_keys Return
sleep 0.5
[[ "$(xdotool getwindowname "$wid")" == "Vorplex - board.cam" ]]
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]

# 4. Two Gerber files: one document; Exit asks to save it.
gui_start "$program" "$work/a.gbr" "$work/b.gbr"
wid=$(gui_wait "Vorplex - CAM1")
sleep 4
gui_close "$wid"
ask=$(gui_wait "Vorplex" 20)
gui_shot "$work/save-question.png" "$ask"
gui_not_blank "$work/save-question.png" 4
gui_keys Return   # Yes
gui_wait "Save As" 15 >/dev/null
sleep 0.5
gui_keys ctrl+a
gui_type "$work/both.cam"
gui_keys Return
gui_exit_status 15
[[ "$exit_status" == 0 ]]
"$camdrive" cam-info "$work/both.cam" > "$work/both.txt"
cat "$work/both.txt"
grep -q "a.gbr" "$work/both.txt"
grep -q "b.gbr" "$work/both.txt"

# 5. A damaged database on the command line.
gui_start "$program" "$work/broken.cam"
box=$(gui_wait "Vorplex" 15)
gui_keys Return
gui_exit_status 15
[[ "$exit_status" == 1 ]]
grep -q "broken.cam" "$work/stderr.txt"
echo "files ok"
