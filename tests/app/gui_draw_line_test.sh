# Draw > Line as a person draws it: the function from the menu, a click on
# empty view, the second point typed into the coordinate box with Enter,
# the right button to end it.  The segment then shows in the current
# layer's colour where the view had background.
#   (sourced by gui_run.sh)  PROGRAM BOARD
program=$1
board=$2

pixel() {  # SHOT X Y
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}
is_black() { [[ "$1" == "black" || "$1" == "srgb(0,0,0)" ]]; }

gui_start "$program" "$board"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4  # the splash window closes itself after 3.5 s
settled_shot "$work/before.png"
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X
win_y=$Y
# An empty (background) place of the view with background for 300 pixels
# to its right: searched below the board on a few rows.
start=
for sy in $(seq $((win_y + HEIGHT - 120)) -20 $((win_y + 120))); do
  for sx in $(seq $((win_x + 80)) 40 $((win_x + WIDTH / 2))); do
    ok=1
    for dx in 0 40 80 120 160 200 240 300; do
      is_black "$(pixel "$work/before.png" $((sx + dx)) "$sy")" || { ok=0; break; }
      is_black "$(pixel "$work/before.png" $((sx + dx)) $((sy - 6)))" || { ok=0; break; }
      is_black "$(pixel "$work/before.png" $((sx + dx)) $((sy + 6)))" || { ok=0; break; }
    done
    if ((ok)); then start="$sx $sy"; break 2; fi
  done
done
[[ -n "$start" ]] || { echo "no empty place in the view" >&2; exit 1; }
read -r px py <<<"$start"
echo "first point at screen $px,$py"
# The board's colour: the commonest colour of the view that is not black.
board_colour=$(convert "$work/before.png" -crop "$((WIDTH - 300))x$((HEIGHT - 200))+$((win_x + 250))+$((win_y + 100))" \
  +repage -format %c histogram:info:- | grep -v -e 'black' -e '#000000' | sort -rn | head -1 | sed 's/.*\(#[0-9A-F]\{6\}\).*/\1/')
echo "board colour $board_colour"

# Draw > Line from the menu bar's keys.
gui_click "$wid" 600 300  # the view takes the focus (a plain click draws nothing)
sleep 0.5
gui_keys alt+d
sleep 1
gui_keys l
sleep 1
xdotool mousemove "$px" "$py" click 1
sleep 1
# The second point, half an inch to the right of the first, typed.
gui_click "$wid" 30 $((HEIGHT - 11))
sleep 0.5
# Select the box's text with the keys of an edit: Ctrl+A is the frame's key of
# Edit > Array, which takes it before the box does.
gui_keys End shift+Home
gui_type "@0.5,0"
gui_keys Return
sleep 1
# The right button ends Draw Line (Cancel).
xdotool mousemove "$((px + 100))" "$((py + 60))" click 3
sleep 1
xdotool mousemove "$((win_x + 5))" "$((win_y + HEIGHT - 5))"
settled_shot "$work/after.png"

# Along the segment, past the click's blip: background before, the
# layer's colour after; beside it background both times.
hits=0
for dx in 12 20 30 40 50 60; do
  before=$(pixel "$work/before.png" $((px + dx)) "$py")
  after=$(pixel "$work/after.png" $((px + dx)) "$py")
  hex=$(convert "$work/after.png" -crop "1x1+$((px + dx))+$py" +repage -format '%[hex:p{0,0}]' info:)
  echo "x+$dx: before $before, after $after (#$hex)"
  is_black "$before"
  if [[ "#${hex:0:6}" == "${board_colour:0:7}" ]]; then hits=$((hits + 1)); fi
done
echo "segment pixels in the board colour: $hits of 6"
((hits == 6))
is_black "$(pixel "$work/after.png" $((px + 30)) $((py + 30)))"
gui_not_blank "$work/after.png" 8

gui_close "$wid"
ask=$(gui_wait "Vorplex" 10)
gui_keys alt+n   # No (the document changed)
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "draw line ok"
