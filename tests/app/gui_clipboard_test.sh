# Copy to Clipboard as a person uses it: Ctrl+C in the program, then the
# clipboard's picture read by xclip is the view window's image, pixel for
# pixel the screenshot of the view.
#   (sourced by gui_run.sh)  PROGRAM GERBER
program=$1
cp "$2" "$work/a.gbr"
gui_start "$program" "$work/a.gbr"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 5  # the splash window closes itself after 3.5 s; Zoom All has put the pointer at the view's centre
eval "$(xdotool getmouselocation --shell | sed -n 's/^X=/px=/p; s/^Y=/py=/p')"
gui_keys ctrl+c
sleep 1
xclip -selection clipboard -t TARGETS -o | grep -qx "image/png"
xclip -selection clipboard -t image/png -o >"$work/clip.png"
gui_shot "$work/screen.png"
w=$(identify -format '%w' "$work/clip.png")
h=$(identify -format '%h' "$work/clip.png")
echo "clipboard picture ${w}x${h}, pointer at $px,$py"
((w > 200 && h > 200))
gui_not_blank "$work/clip.png" 2
# The view is centred on the pointer (to a pixel either way).
found=
for dy in 0 -1 1; do
  for dx in 0 -1 1; do
    x=$((px - w / 2 + dx))
    y=$((py - h / 2 + dy))
    convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/view.png"
    differ=$(compare -metric AE "$work/clip.png" "$work/view.png" null: 2>&1 || true)
    if [[ "$differ" == 0 ]]; then found="$x,$y"; break 2; fi
  done
done
[[ -n "$found" ]] || { echo "the clipboard picture is not the view's image" >&2; exit 1; }
echo "the clipboard holds the view at $found"
gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys alt+n  # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "clipboard ok"
