# (sourced by gui_run.sh)  FRAME_CHECK GERBER-FILE
timeout 50 "$1" "$2"
