# File > Print... to a PDF file as a person prints one: Ctrl+P shows the
# print options, OK the toolkit's print dialog (GTK's, whose only printer
# here is its "Print to File" back end), the printer row is chosen and
# Print writes output.pdf in the program's folder: one page with the
# board's marks on white and the header strip at its top.
#   (sourced by gui_run.sh)  PROGRAM GERBER
program=$1
cp "$2" "$work/a.gbr"
export HOME=$work/home
mkdir -p "$HOME"
cd "$work"
gui_start "$program" "$work/a.gbr"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4
gui_keys ctrl+p
gui_wait "Print Setup/Preferences..." 15 >/dev/null
sleep 0.5
gui_keys Return  # OK
dialog=$(gui_wait "Print" 30)
sleep 2
gui_shot_painted "$work/dialog.png" "$dialog"
# The printer list's first row, then Print (bottom right of the dialog).
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" 80 95 click 1
sleep 1.5
xdotool mousemove --window "$dialog" $((WIDTH - 60)) $((HEIGHT - 30)) click 1
pdf=""
for _ in $(seq 100); do
  for f in "$work/output.pdf" "$HOME/output.pdf"; do
    [[ -s "$f" ]] && pdf=$f
  done
  [[ -n "$pdf" ]] && break
  sleep 0.2
done
[[ -n "$pdf" ]] || { echo "no output.pdf" >&2; exit 1; }
sleep 1
[[ $(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}') == 1 ]]
pdftoppm -r 50 -gray -singlefile -png "$pdf" "$work/page"
# Marks on white paper, and dark pixels in the header strip (a sixth of an
# inch: 8 rows at 50 dots per inch).
convert "$work/page.png" -threshold 50% -format '%[fx:mean]' info: | awk '{ if ($1 <= 0.5 || $1 >= 0.999) exit 1 }'
w=$(identify -format '%w' "$work/page.png")
header=$(convert "$work/page.png" -crop "${w}x8+0+0" +repage -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
echo "header strip: $header dark pixels"
((header > 10))
gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys alt+n  # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "print to pdf ok"
