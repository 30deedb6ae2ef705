# Print Preview as a person opens it: File > Print Preview shows the print
# options, OK opens the preview window with the board's page, which is
# photographed and closed; "Preview" stays 1 for a print from it.
#   (sourced by gui_run.sh)  PROGRAM GERBER
program=$1
cp "$2" "$work/a.gbr"
gui_start "$program" "$work/a.gbr"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4

gui_menu "$wid" 18 10
gui_keys Down Down Down Down Down Down Down Down Return  # Print Preview
gui_wait "Print Setup/Preferences..." 15 >/dev/null
sleep 0.5
gui_keys Return  # OK
preview=$(gui_wait "Print Preview" 20)
sleep 2
gui_shot "$work/preview.png" "$preview"
gui_not_blank "$work/preview.png" 8
# The page: white paper with the board's dark marks on it.
convert "$work/preview.png" -threshold 50% -format '%[fx:mean]' info: | awk '{ if ($1 <= 0.05 || $1 >= 0.995) exit 1 }'
gui_close "$preview"
gui_wait_gone "Print Preview" 10
grep -q "^Preview=1" "$XDG_CONFIG_HOME/Vorplex.ini"

gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys alt+n  # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "print preview ok"
