# Drill/Rout > Preview Drill/Rout... in the real program as a person uses
# it: a drill database of 400 hits opens, the menu by its keys, the speed
# typed into Animate Viewing..., and a key pressed while the hits are drawn
# one by one stops the preview; the picture then shows the hits drawn so
# far: some, not all.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE
program=$1
camdrive=$2

# Twenty rows of twenty hits, 0.1 in apart.
{
  printf 'M48\nINCH,LZ\nT01C0.0400\n%%\nG90\nT01\n'
  for ((j = 0; j < 20; j++)); do
    for ((i = 0; i < 20; i++)); do
      printf 'X%02d%02dY%02d%02d\n' $((i / 10)) $((i % 10 * 10)) $((j / 10)) $((j % 10 * 10))
    done
  done
  printf 'M30\n'
} > "$work/holes.drl"
"$camdrive" import --kind drill --nc-format 2.4 "$work/holes.drl" --save "$work/holes.cam" > /dev/null

# The lit pixels of a screenshot inside the main window's view area (the
# hits are the only colour on the black background).
lit() {  # SHOT
  convert "$1" -crop "$view_geometry" +repage -fill black -fuzz 10% -opaque black -fill white +opaque black \
    -format '%[fx:mean*w*h]' info:
}

gui_start "$program" "$work/holes.cam"
wid=""
for _ in $(seq 600); do
  wid=$("$gui_helper" list | awk '$2 == "Vorplex" && $3 == "-" {print $1; exit}')
  [[ -n "$wid" ]] && break
  sleep 0.1
done
[[ -n "$wid" ]] || { echo "no main window" >&2; exit 1; }
sleep 4   # the splash window closes itself after 3.5 s
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The middle of the window: the view, without the bars and panes.
view_geometry="$((WIDTH / 2))x$((HEIGHT / 2))+$((X + WIDTH / 4))+$((Y + HEIGHT / 4))"
gui_shot "$work/board.png"
all=$(lit "$work/board.png")
echo "all hits: $all lit pixels"
((${all%.*} > 500)) || { echo "the hits are not shown" >&2; exit 1; }

gui_keys alt+r
sleep 1
gui_keys Up Up Up Return   # Preview Drill/Rout... (above Redraw a Rout Path and Sort/Optimize Options)
dlg=$(gui_wait "Animate Viewing..." 15)
sleep 1
gui_shot_painted "$work/animate.png" "$dlg"
gui_keys ctrl+a
gui_type "2000"   # 40 ms a hit: 16 s for all
gui_keys Return
gui_wait_gone "Animate Viewing..." 10
sleep 3
gui_keys space    # stops the preview
sleep 2
gui_shot "$work/stopped.png"
some=$(lit "$work/stopped.png")
echo "after the key: $some lit pixels"
((${some%.*} > 0)) || { echo "nothing was drawn" >&2; exit 1; }
((${some%.*} * 10 < ${all%.*} * 9)) || { echo "the preview was not stopped" >&2; exit 1; }
# Still stopped a while later: the key ended it.
sleep 3
gui_shot "$work/later.png"
later=$(lit "$work/later.png")
[[ "$later" == "$some" ]] || { echo "the preview went on ($later lit pixels)" >&2; exit 1; }

gui_close "$wid"
sleep 1
ask=$("$gui_helper" list | awk '$2 == "Vorplex" && NF == 2 {print $1; exit}')
[[ -n "$ask" ]] && gui_keys alt+n
gui_exit_status 15
echo "preview ok"
