# A board on the command line shows in its document window as
# `camdrive render --screen` draws it at the size of the first paint; when
# the window shrinks and grows again the board keeps its pixels and its
# place.  General Preferences and the Aperture List Wizard open through
# their menu items and show their contents.
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE BOARD
program=$1
camdrive=$2
board=$3

# The view's client area in a screenshot, as WxH+X+Y: the black
# background around a seed point, flooded.
flood_rect() {  # SHOT X Y
  convert "$1" -fill '#ff00ff' -draw "color $2,$3 floodfill" -fill black +opaque '#ff00ff' -format '%@' info:
}
is_black() {  # SHOT X Y
  local colour
  colour=$(convert "$1" -format "%[pixel:p{$2,$3}]" info:)
  [[ "$colour" == "black" || "$colour" == "srgb(0,0,0)" ]]
}
# After Zoom All the view puts the pointer at its centre: the area is the
# flooded background whose centre is the pointer, seeded from black
# points on the pointer's column and row.
view_rect_at_pointer() {  # SHOT
  local px py x y r w h ox oy
  eval "$(xdotool getmouselocation --shell | sed -n 's/^X=/px=/p; s/^Y=/py=/p')"
  for d in $(seq 5 10 400); do
    for seed in "$px $((py - d))" "$px $((py + d))" "$((px - d)) $py" "$((px + d)) $py"; do
      read -r x y <<<"$seed"
      ((x >= 0 && y >= 0)) || continue
      is_black "$1" "$x" "$y" || continue
      r=$(flood_rect "$1" "$x" "$y")
      w=${r%%x*}
      h=${r#*x}
      h=${h%%+*}
      ox=${r#*+}
      oy=${ox#*+}
      ox=${ox%%+*}
      if ((ox + w / 2 == px && oy + h / 2 == py)); then
        echo "$r"
        return 0
      fi
    done
  done
  echo "no view area centred on the pointer ($px,$py)" >&2
  return 1
}

crop() {  # IN RECT OUT
  convert "$1" -crop "$2" +repage "$3"
}

gui_start "$program" "$board"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4  # the splash window closes itself after 3.5 s
settled_shot "$work/first-screen.png"
rect=$(view_rect_at_pointer "$work/first-screen.png")
size=${rect%%+*}
echo "view at $rect"
# Later areas are flooded from just inside the first one's corner, which
# is background, at the same place relative to the window.
seed=${rect#*+}
eval "$(xdotool getwindowgeometry --shell "$wid")"
seed_dx=$((${seed%%+*} + 2 - X))
seed_dy=$((${seed#*+} + 2 - Y))
is_black "$work/first-screen.png" $((X + seed_dx)) $((Y + seed_dy))
flood_in_window() {  # SHOT
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  is_black "$1" $((X + seed_dx)) $((Y + seed_dy))
  flood_rect "$1" $((X + seed_dx)) $((Y + seed_dy))
}
crop "$work/first-screen.png" "$rect" "$work/first.png"
"$camdrive" render "$board" --size "$size" --screen --out "$work/render.bmp" >/dev/null
convert "$work/render.bmp" "$work/render.png"
differ=$(compare -metric AE "$work/first.png" "$work/render.png" null: 2>&1 || true)
echo "first paint $size: $differ pixels differ from camdrive render --screen"
[[ "$differ" == 0 ]]
gui_not_blank "$work/first.png" 2

# Smaller, then larger again than the first paint.
w=${size%x*}
h=${size#*x}
# Resizes the window and checks that the view's area changed as asked and
# that its top-left WxH part is the first paint's (or the part of the
# first paint it still shows).
resized() {  # NAME WIDTH HEIGHT LESS|MORE
  local area aw ah
  xdotool windowsize "$wid" "$2" "$3"
  settled_shot "$work/$1-screen.png"
  area=$(flood_in_window "$work/$1-screen.png")
  aw=${area%%x*}
  ah=${area#*x}
  ah=${ah%%+*}
  echo "view at $area after the window became $2x$3"
  if [[ $4 == LESS ]]; then ((aw < w && ah < h)); else ((aw > w && ah > h)); fi
  if [[ $4 == LESS ]]; then
    w=$aw
    h=$ah
    crop "$work/first.png" "${w}x${h}+0+0" "$work/first-part.png"
  fi
  crop "$work/$1-screen.png" "${w}x${h}+${area#*+}" "$work/$1.png"
  differ=$(compare -metric AE "$work/$1.png" "$work/first-part.png" null: 2>&1 || true)
  echo "$1: $differ pixels of the board moved or changed"
  [[ "$differ" == 0 ]]
}
# Not maximised any more, and smaller; then larger again.
"$gui_helper" restore "$wid"
sleep 1
resized small 900 650 LESS
resized grown 1270 1000 MORE

# File > Preferences > General...
gui_menu "$wid" 18 10
gui_click "$wid" 70 264   # Preferences
sleep 0.3
gui_keys Right
gui_wait_menus 2
gui_keys Return           # General
dlg=$(gui_wait "General Preferences..." 15)
sleep 1
gui_shot "$work/general-preferences.png" "$dlg"
gui_not_blank "$work/general-preferences.png" 8
gui_keys Escape
gui_wait_gone "General Preferences..." 10

# Tools > Aperture List Wizard...
gui_menu "$wid" 240 10   # Tools
gui_keys Down Return      # Aperture List Wizard...
dlg=$(gui_wait "Aperture Wizard..." 15)
sleep 1
gui_shot "$work/aperture-wizard.png" "$dlg"
gui_not_blank "$work/aperture-wizard.png" 8
gui_keys Escape
gui_wait_gone "Aperture Wizard..." 10

gui_close "$wid"
ask=$(gui_wait "Vorplex" 10)
gui_keys alt+n   # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "board ok"
