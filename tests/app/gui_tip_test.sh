# The tip of the day at start-up: shown from CAM.TIP of the program folder
# (PrefGeneral/Path), starting after the tip named by CurrentTip; closing
# it stores where it stopped.  Help > About shows the About box.
#   (sourced by gui_run.sh)  PROGRAM
program=$1
profile=$XDG_CONFIG_HOME/Vorplex.ini
mkdir -p "$work/program"
printf 'First tip.\nSecond tip.\nThird tip.\nFourth tip.\n' > "$work/program/CAM.TIP"
printf '[PrefGeneral]\nPath=%s/program/\nCurrentTip=2\n' "$work" > "$profile"
gui_start "$program"
tip=$(gui_wait "Tip of the Day" 30)
sleep 4   # after the splash window
gui_shot "$work/tip-screen.png"
gui_shot "$work/tip.png" "$tip"
gui_not_blank "$work/tip.png" 8
xdotool windowactivate --sync "$tip" 2>/dev/null || true
gui_keys Escape
gui_wait_gone "Tip of the Day" 15
wid=$(gui_wait "Vorplex - CAM1")
gui_wait_line "$profile" "CurrentTip=3" 15
gui_wait_line "$profile" "ShowTip=1" 5
sleep 3
gui_menu "$wid" 552 10   # Help
gui_keys Up Return        # About
about=$(gui_wait "About Vorplex" 10)
sleep 0.3
gui_shot "$work/about.png" "$about"
gui_not_blank "$work/about.png" 8
gui_keys Return
sleep 0.5
gui_close "$wid"
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "tip ok"
